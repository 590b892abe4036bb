#include "validate/Finding.h"

std::string_view SeverityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }
