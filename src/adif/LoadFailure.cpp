#include "adif/LoadFailure.h"

#include <cerrno>
#include <cstring>

#include "base/SystemMemory.h"

std::string LoadFailureReason(LoadOutcome outcome, int openError, const TableSize& table) {
    switch (outcome) {
        case LoadOutcome::Loaded:
        case LoadOutcome::ReadError:
        case LoadOutcome::Changed: return {};
        case LoadOutcome::CannotOpen:
            if (openError == EISDIR) return "Is a directory";
            if (openError == 0) return "Not a regular file";
            return std::strerror(openError);
        case LoadOutcome::Empty: return "The file is empty";
        case LoadOutcome::NoRecords: return "No QSO records found";
        case LoadOutcome::Stopped: return "The load was stopped";
        case LoadOutcome::TooLarge: return TableTooLargeText(table);
    }
    return {};
}

std::string TableTooLargeText(const TableSize& table) {
    return "its table of " + std::to_string(table.rows) + " rows and " +
           std::to_string(table.columns) + " columns would take about " + MemoryText(table.bytes) +
           " of memory, more than the " + MemoryText(table.limit) +
           " that a table may take on this computer (half of its memory)";
}
