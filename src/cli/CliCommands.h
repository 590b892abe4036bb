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

// An option of a command, given as "--name VALUE" or "--name=VALUE" anywhere after the
// command's name; the last one given counts.
struct CliOption {
    const char* name;     // "--by"
    const char* values;   // as the usage shows them, "band|mode|year|month|dxcc"
    const char* meaning;  // one line of the usage
};

// What follows a command's name.
struct CliArguments {
    std::vector<std::string> operands;
    std::map<std::string, std::string> options;  // by name, "--by"

    // The value given for `name`, or `fallback` when none was.
    std::string Option(const std::string& name, const std::string& fallback) const;
};

struct CliCommand {
    const char* name;
    const char* operands;      // as the usage shows them, "FILE"
    std::size_t operandCount;  // how many operands follow the name
    const char* summary;       // one line of the usage
    int (*run)(const CliArguments& arguments);  // returns the exit code
    std::vector<CliOption> options;
};

// The command of that name; null when there is none.
const CliCommand* FindCliCommand(const std::string& name);

// The operands and options of `command` in `words`; nothing for an option without its value
// or the wrong number of operands. A word that names no option of the command is an operand.
std::optional<CliArguments> ParseCliArguments(const CliCommand& command,
                                              const std::vector<std::string>& words);

// For a command that finds an option's value wrong: the usage on standard error; returns
// kExitUsage.
int ReportBadUsage();

// Every command with its operands and summary, the options, and the exit codes.
std::string CliUsage();
