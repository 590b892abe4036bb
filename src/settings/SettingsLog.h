// What the settings store does (keys that cannot be read or written), for developers: the
// logging category "tallyscope.settings", off unless switched on, for instance with
// QT_LOGGING_RULES="tallyscope.settings=true" ("tallyscope.*=true" for every module).
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(SettingsLog)
