#include "cli/CliCommands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// The commands' own files.
int RunDump(const CliArguments& arguments);   // DumpCommand.cpp
int RunCheck(const CliArguments& arguments);  // CheckCommand.cpp
int RunStats(const CliArguments& arguments);  // StatsCommand.cpp
int RunValidate(const CliArguments& arguments);  // ValidateCommand.cpp

namespace {

const CliCommand kCommands[] = {
    {"dump", "FILE", 1, "print the log's table as tab-separated values, as the window shows it",
     RunDump, {}},
    {"check", "FILE", 1, "check the log's contents as the window does: the marked cells, then "
     "the summary", RunCheck, {}},
    {"stats", "FILE", 1,
     "print the QSOs, the distinct callsigns, and per band the QSOs and DXCC entities; with "
     "--by, what the Charts window counts",
     RunStats,
     {{"--by", "band|mode|year|month|dxcc", "what to count by, as the Charts window does"},
      {"--format", "text|json", "tab-separated lines (the default) or a JSON document"},
      {"--confirmed-by", "qsl,lotw,eqsl",
       "the fields that confirm a QSO for --by dxcc: QSL_RCVD, LOTW_QSL_RCVD, EQSL_QSL_RCVD "
       "(all three by default)"}}},
    {"validate", "FILE", 1,
     "check every record against the ADIF 3.1.6 standard: one line per finding, then the counts",
     RunValidate,
     {{"--format", "text|json", "one line per finding and the counts (the default), or a JSON "
                                "document"}}},
};

// The codes every command shares (command null), then those of a command that differ.
const struct {
    const char* command;
    int code;
    const char* meaning;
} kExitCodes[] = {
    {nullptr, kExitDone, "done"},
    {nullptr, kExitNoEntries, "No valid entries found. (the file cannot be opened, is empty or "
                              "holds no record), or its table would not fit in this computer's "
                              "memory"},
    {nullptr, kExitUsage, "bad usage"},
    {nullptr, kExitReadError, "the file could not be read to its end, or it changed while it "
                              "was read; the output covers what was read"},
    {nullptr, kExitWriteError, "the output could not be written (a reader that stops early, as "
                               "head does, ends the program by SIGPIPE instead)"},
    {"check", kCheckClean, "no cell marked"},
    {"check", kCheckMarked, "some cell marked"},
    {"check", kCheckMissingColumn, "a required column is missing"},
    {"check", kCheckReadError, "the file could not be read to its end, or it changed while it "
                               "was read; what was read is checked"},
    {"check", kCheckWriteError, "the output could not be written"},
    {"stats", kStatsDone, "done"},
    {"stats", kStatsNotEnoughData, "Not enough data for calculation. (no CALL or MODE field, "
                                   "or neither FREQ nor BAND); with --by, the log lacks the "
                                   "fields it counts by"},
    {"stats", kStatsReadError, "the file could not be read to its end, or it changed while it "
                               "was read; the statistics cover what was read"},
    {"stats", kStatsWriteError, "the output could not be written"},
    {"validate", kValidateClean, "no error found (warnings may be)"},
    {"validate", kValidateErrors, "some error found"},
    {"validate", kValidateReadError, "the file could not be read to its end, or it changed while it "
                                     "was read; what was read is validated"},
    {"validate", kValidateWriteError, "the output could not be written"},
};

// The name and operands, and with `options` the options before them.
std::string Synopsis(const CliCommand& command, bool options) {
    std::string text = command.name;
    for (const CliOption& option : command.options)
        if (options) text = text + " [" + option.name + " " + option.values + "]";
    if (*command.operands) text = text + " " + command.operands;
    return text;
}

const CliOption* FindOption(const CliCommand& command, const std::string& name) {
    for (const CliOption& option : command.options)
        if (name == option.name) return &option;
    return nullptr;
}

}  // namespace

const CliCommand* FindCliCommand(const std::string& name) {
    for (const CliCommand& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

std::string CliArguments::Option(const std::string& name, const std::string& fallback) const {
    const auto found = options.find(name);
    return found == options.end() ? fallback : found->second;
}

std::optional<CliArguments> ParseCliArguments(const CliCommand& command,
                                              const std::vector<std::string>& words) {
    CliArguments arguments;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A word that names none of the command's options is an operand, as a file named
        // "--help" is.
        const std::string& word = words[i];
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        if (!FindOption(command, name)) {
            arguments.operands.push_back(word);
            continue;
        }
        if (equals != std::string::npos) {
            arguments.options[name] = word.substr(equals + 1);
        } else if (i + 1 < words.size()) {
            arguments.options[name] = words[++i];
        } else {
            return std::nullopt;
        }
    }
    if (arguments.operands.size() != command.operandCount) return std::nullopt;
    return arguments;
}

int ReportBadUsage() {
    std::fputs(CliUsage().c_str(), stderr);
    return kExitUsage;
}

std::string CliUsage() {
    const std::string program = kCliName;
    const std::string indent(std::strlen("usage: "), ' ');
    std::string text;
    std::size_t width = 0;
    for (const CliCommand& command : kCommands) {
        text += (text.empty() ? "usage: " : indent) + program + " " + Synopsis(command, true) +
                "\n";
        width = std::max(width, Synopsis(command, false).size());
    }
    text += indent + program + " --help\n";
    text += indent + program + " --version\n";

    text += "\nCommands:\n";
    for (const CliCommand& command : kCommands) {
        const std::string synopsis = Synopsis(command, false);
        text += "  " + synopsis + std::string(width - synopsis.size() + 2, ' ') + command.summary +
                "\n";
    }
    text += "\nOptions:\n"
            "  --help     print this help and exit\n"
            "  --version  print the version and exit\n";
    for (const CliCommand& command : kCommands) {
        if (command.options.empty()) continue;
        text += "\nOptions of " + std::string(command.name) + ":\n";
        for (const CliOption& option : command.options)
            text += "  " + std::string(option.name) + " " + option.values + "\n      " +
                    option.meaning + "\n";
    }
    text += "\nExit codes:\n";
    const char* section = "";  // the command whose codes follow; "" for the shared ones
    for (const auto& exit : kExitCodes) {
        const char* command = exit.command ? exit.command : "";
        if (std::strcmp(command, section) != 0) {
            section = command;
            text += "\nExit codes of " + std::string(command) + ", beside 1 and 2:\n";
        }
        text += "  " + std::to_string(exit.code) + "  " + exit.meaning + "\n";
    }
    return text;
}
