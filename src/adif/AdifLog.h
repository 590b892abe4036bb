// What the ADIF reader does (files opened, passes, rows), for developers: the
// logging category "tallyscope.adif", off unless switched on, for instance with
// QT_LOGGING_RULES="tallyscope.adif=true" ("tallyscope.*=true" for every module).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(AdifLog)
