/*
 * Puts into words why a load gave no log. The outcome alone picks the text, except that a failed
 * open is worded from its error number and a table too large from the figures in `table`. An
 * outcome that left a loaded log, even a partial one, gives an empty string.
 */
#include "adif/LoadFailure.h"

#include <cerrno>
#include <cstring>

#include "base/SystemMemory.h"

std::string LoadFailureReason(LoadOutcome outcome, int openError, const TableSize& table) {
    switch (outcome) {
        case LoadOutcome::Loaded:
        case LoadOutcome::ReadError:
        case LoadOutcome::Changed:
        case LoadOutcome::StoppedPartway:
        case LoadOutcome::PassesDisagree: return {};
        case LoadOutcome::CannotOpen:
            if (openError == EISDIR) return "Is a directory";
            // Tested before strerror, which would word 0 as no error at all.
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
    const std::string limit = " that a table may take on this computer (" +
                              std::string(table.limitSource) + ")";
    // Here `bytes` is the share one record may take, not the table's estimate, so this case comes
    // first.
    if (table.recordTooLong)
        return "one of its records is longer than the " + MemoryText(table.bytes) +
               " a record may take of the " + MemoryText(table.limit) + limit;
    // The estimate may lie below the limit here, so the "more than" wording further down could be
    // untrue.
    if (table.outOfMemory)
        return "it would not fit in the memory: the memory ran out while it was read, although "
               "its table was estimated at " + MemoryText(table.bytes) + " of the " +
               MemoryText(table.limit) + limit;
    return "its table of " + std::to_string(table.rows) + " rows and " +
           std::to_string(table.columns) + " columns would take about " + MemoryText(table.bytes) +
           " of memory, more than the " + MemoryText(table.limit) + limit;
}
