// What the grid widget does (column sizing and fitting), for developers: the
// logging category "tallyscope.grid", off unless switched on, for instance with
// QT_LOGGING_RULES="tallyscope.grid=true" ("tallyscope.*=true" for every module).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(GridLog)
