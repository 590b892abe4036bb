// What the background jobs do (start, stop requests, end), for developers: the
// logging category "tallyscope.jobs", off unless switched on, for instance with
// QT_LOGGING_RULES="tallyscope.jobs=true" ("tallyscope.*=true" for every module).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(JobsLog)
