#include "adif/LoadFailure.h"

#include <cerrno>
#include <cstring>

std::string LoadFailureReason(LoadOutcome outcome, int openError) {
    switch (outcome) {
        case LoadOutcome::Loaded:
        case LoadOutcome::ReadError: return {};
        case LoadOutcome::CannotOpen:
            if (openError == EISDIR) return "is a directory";
            if (openError == 0) return "is not a regular file";
            return std::strerror(openError);
        case LoadOutcome::Empty: return "is empty";
        case LoadOutcome::NoRecords: return "holds no record";
        case LoadOutcome::Stopped: return "was stopped";
    }
    return {};
}
