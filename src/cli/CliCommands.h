// The commands of tallyscope-cli, their usage lines and the exit codes, in one table each, so
// that a command is added in one place (a row here and the file that runs it).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The program's name, as its messages begin with it.
constexpr const char kCliName[] = "tallyscope-cli";

// Exit codes; CliUsage() tells each one's meaning.
enum CliExit : int {
    kExitDone = 0,
    kExitNoEntries = 1,
    kExitUsage = 2,
    kExitReadError = 3,
    kExitWriteError = 4,
};

// The exit codes of check beside 1 and 2, which scripts test before an upload.
enum CheckExit : int {
    kCheckClean = 0,
    kCheckMarked = 3,
    kCheckMissingColumn = 4,
    kCheckReadError = 5,
    kCheckWriteError = 6,
};

// The exit codes of export beside 0 to 3.
enum ExportExit : int {
    kExportWriteError = 6,
};

// The exit codes of stats beside 1 and 2.
enum StatsExit : int {
    kStatsDone = 0,
    kStatsNotEnoughData = 4,
    kStatsReadError = 5,
    kStatsWriteError = 6,
};

// The exit codes of validate beside 1 and 2.
enum ValidateExit : int {
    kValidateClean = 0,
    kValidateErrors = 3,
    kValidateReadError = 5,
    kValidateWriteError = 6,
};

// The exit codes of dupes beside 1 and 2.
enum DupesExit : int {
    kDupesNone = 0,
    kDupesFound = 3,
    kDupesMissingField = 4,
    kDupesReadError = 5,
    kDupesWriteError = 6,
};

struct CliCommand {
    const char* name;
    const char* operands;      // as the usage shows them, "FILE"
    // How many arguments may follow the name; a command with options checks them itself.
    std::size_t minOperands;
    std::size_t maxOperands;
    // The command's options as its help lists them, a line each; null when the usage line
    // tells them all.
    const char* options;
    const char* summary;       // one line of the usage
    int (*run)(const std::vector<std::string>& operands);  // returns the exit code
};

// The command of that name; null when there is none.
const CliCommand* FindCliCommand(const std::string& name);

// Every command with its operands and summary, the options, and the exit codes.
std::string CliUsage();

// A command's arguments split into its options and its operands.
struct CliArguments {
    std::vector<std::string> operands;
    std::map<std::string, std::string> options;  // by name, "--by"; the last one given counts

    // The value given for `name`, or `fallback` when none was.
    std::string Option(const std::string& name, const std::string& fallback) const;
};

// Options named in `names` before, between or after the operands, as "--name value" or
// "--name=value"; "--" ends them. A word that names none of them is an operand, as a file
// called "--help" is. Nothing for an option without its value.
std::optional<CliArguments> SplitCliOptions(const std::vector<std::string>& arguments,
                                            const std::vector<std::string>& names);

// The usage on standard error; returns kExitUsage.
int ReportBadUsage();
