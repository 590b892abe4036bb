// The commands of tallyscope-cli, their usage lines and the exit codes, in one table each, so
// that a command is added in one place (a row here and the file that runs it).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The program's name, as its messages begin with it.
constexpr const char kCliName[] = "tallyscope-cli";

// Exit codes; CliUsage() tells each one's meaning. Some mean another thing for another
// command.
enum CliExit : int {
    kExitDone = 0,
    kExitNoEntries = 1,
    kExitUsage = 2,
    kExitReadError = 3,  // dump: the table covers what was read
    kExitWriteError = 4,
    kExitNotEnoughData = 4,  // stats: the log lacks a column the counting needs
    kExitCountedPartly = 5,  // stats: the file could not be read to its end
};

struct CliCommand {
    const char* name;
    const char* operands;      // as the usage shows them, "FILE"
    std::size_t operandCount;  // how many arguments follow the name
    const char* summary;       // one line of the usage
    int (*run)(const std::vector<std::string>& operands);  // returns the exit code
};

// The command of that name; null when there is none.
const CliCommand* FindCliCommand(const std::string& name);

// Every command with its operands and summary, the options, and the exit codes.
std::string CliUsage();
