#include "adif/LoadFailure.h"

#include <cerrno>
#include <cstring>

std::string LoadFailureReason(LoadResult result, int openError) {
    switch (result) {
        case LoadResult::Loaded: return {};
        case LoadResult::CannotOpen:
            if (openError == EISDIR) return "is a directory";
            if (openError == 0) return "is not a regular file";
            return std::strerror(openError);
        case LoadResult::Empty: return "is empty";
        case LoadResult::NoRecords: return "holds no record";
        case LoadResult::Stopped: return "was stopped";
    }
    return {};
}
