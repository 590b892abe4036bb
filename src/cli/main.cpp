// tallyscope-cli: the log's table without a window, for scripts. `tallyscope-cli --help` lists
// the commands (CliCommands.cpp) and the exit codes.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "base/SystemMemory.h"
#include "base/UserLocale.h"
#include "base/Version.h"
#include "cli/CliCommands.h"

namespace {

// --help and --version print to standard output; a failed write is an error like any other.
int Print(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write: %s\n", kCliName, std::strerror(errno));
        return kExitWriteError;
    }
    return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
    FitMallocToAddressSpaceLimit();
    // Texts change case as in the window, under the same locale.
    UseUserLocale();
    // A reader that stops reading early (`| head`) ends this program as it ends any filter:
    // quietly, by SIGPIPE, also when the parent ignores the signal. Exit code 4 is for output
    // that cannot be written otherwise (a full disk, a closed standard output).
    std::signal(SIGPIPE, SIG_DFL);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments[0] == "--help") return Print(CliUsage());
    if (arguments.size() == 1 && arguments[0] == "--version")
        return Print(std::string(kCliName) + " " + kTallyscopeVersion + "\n");

    const CliCommand* command = arguments.empty() ? nullptr : FindCliCommand(arguments[0]);
    if (!command || arguments.size() - 1 < command->minOperands || arguments.size() - 1 > command->maxOperands) {
        std::fputs(CliUsage().c_str(), stderr);
        return kExitUsage;
    }
    try {
        return command->run({arguments.begin() + 1, arguments.end()});
    } catch (const std::bad_alloc&) {
        // Memory that runs out in a check or the statistics (a load tells it itself): the
        // log would not fit, as a table too large for the memory does.
        std::fprintf(stderr, "%s: %s: it would not fit in the memory: the memory ran out\n",
                     kCliName, arguments[1].c_str());
        return kExitNoEntries;
    } catch (const std::exception& error) {
        // Anything else that ends the work (a thread the system would not start) is said
        // with its reason, instead of ending the program by an abort.
        std::fprintf(stderr, "%s: %s: the work stopped on an unexpected error: %s\n", kCliName,
                     arguments[1].c_str(), error.what());
        return kExitNoEntries;
    }
}
