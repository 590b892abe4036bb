#include "grid/GridLog.h"

// Enabled from critical messages on, which nothing writes: every message is off by default.
Q_LOGGING_CATEGORY(GridLog, "tallyscope.grid", QtCriticalMsg)
