#include "adif/AdifLog.h"

// Enabled from critical messages on, which nothing writes: every message is off by default.
Q_LOGGING_CATEGORY(AdifLog, "tallyscope.adif", QtCriticalMsg)
