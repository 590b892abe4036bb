/*
 * Maps each severity to its lower-case word, and other values to empty text.
 */
#include "validate/Finding.h"

std::string_view SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error: return "error";
        case Severity::Warning: return "warning";
        case Severity::Note: return "note";
    }
    return {};
}
