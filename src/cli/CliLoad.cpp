#include "cli/CliLoad.h"

#include <cstdio>

#include "adif/LoadFailure.h"
#include "base/JobProgress.h"
#include "cli/CliCommands.h"
#include "log/LogDocument.h"

CliLoad LoadLogForCli(const std::string& path, LogDocument& document) {
    NoJobProgress progress;
    const LoadLogResult result = document.Load(path, progress);
    if (!IsLoaded(result.outcome)) {
        std::fprintf(stderr, "%s: %s: %s\n", kCliName, path.c_str(),
                     LoadFailureReason(result.outcome, result.openError, result.table).c_str());
        if (result.outcome != LoadOutcome::TooLarge)
            std::fputs("No valid entries found.\n", stderr);
        return {};
    }
    const bool changed = result.outcome == LoadOutcome::Changed;
    return {true, changed || result.outcome == LoadOutcome::ReadError, changed, result.spellings};
}

void ReportReadError(const std::string& path, const CliLoad& load, const char* coverage) {
    if (load.changed)
        std::fprintf(stderr,
                     "%s: %s changed while it was read; the table may mix the file as it was "
                     "with the file as it is\n",
                     kCliName, path.c_str());
    else
        std::fprintf(stderr, "%s: %s could not be read to its end; %s\n", kCliName, path.c_str(),
                     coverage);
}
