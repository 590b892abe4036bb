#include "cli/CliCommands.h"

#include <algorithm>
#include <cstring>

// The commands' own files.
int RunDump(const std::vector<std::string>& operands);   // DumpCommand.cpp
int RunStats(const std::vector<std::string>& operands);  // StatsCommand.cpp

namespace {

const CliCommand kCommands[] = {
    {"dump", "FILE", 1, "print the log's table as tab-separated values, as the window shows it",
     RunDump},
    {"stats", "FILE", 1,
     "print the QSOs, the distinct callsigns, and per band the QSOs and DXCC entities",
     RunStats},
};

const struct {
    int code;
    const char* meaning;
} kExitCodes[] = {
    {kExitDone, "done"},
    {kExitNoEntries, "No valid entries found. (the file cannot be opened, is empty or holds "
                     "no record)"},
    {kExitUsage, "bad usage"},
    {kExitReadError,
     "the file could not be read to its end (dump); the output covers what was read"},
    {kExitWriteError,
     "the output could not be written, or (stats) \"Not enough data for calculation.\""},
    {kExitCountedPartly,
     "the file could not be read to its end (stats); the statistics cover what was read"},
};

std::string Synopsis(const CliCommand& command) {
    std::string text = command.name;
    if (*command.operands) text = text + " " + command.operands;
    return text;
}

}  // namespace

const CliCommand* FindCliCommand(const std::string& name) {
    for (const CliCommand& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

std::string CliUsage() {
    const std::string program = kCliName;
    const std::string indent(std::strlen("usage: "), ' ');
    std::string text;
    std::size_t width = 0;
    for (const CliCommand& command : kCommands) {
        text += (text.empty() ? "usage: " : indent) + program + " " + Synopsis(command) + "\n";
        width = std::max(width, Synopsis(command).size());
    }
    text += indent + program + " --help\n";
    text += indent + program + " --version\n";

    text += "\nCommands:\n";
    for (const CliCommand& command : kCommands) {
        const std::string synopsis = Synopsis(command);
        text += "  " + synopsis + std::string(width - synopsis.size() + 2, ' ') + command.summary +
                "\n";
    }
    text += "\nOptions:\n"
            "  --help     print this help and exit\n"
            "  --version  print the version and exit\n";
    text += "\nExit codes:\n";
    for (const auto& exit : kExitCodes)
        text += "  " + std::to_string(exit.code) + "  " + exit.meaning + "\n";
    return text;
}
