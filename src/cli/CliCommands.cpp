/*
 * Keeps the commands and their exit codes in two constant tables and builds the lookup by name and
 * the whole help text from them. FindCliCommand gives the row whose function runs the command. A
 * command with options puts its words through SplitCliOptions and then reads the values with
 * CliArguments::Option. Words that don't fit end in ReportBadUsage, which prints the same text as
 * CliUsage. Nothing is kept between calls.
 */
#include "cli/CliCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "validate/ServiceProfiles.h"

// The commands' own files.
int RunDump(const std::vector<std::string>& operands);   // DumpCommand.cpp
int RunCheck(const std::vector<std::string>& operands);  // CheckCommand.cpp
int RunStats(const std::vector<std::string>& operands);  // StatsCommand.cpp
int RunValidate(const std::vector<std::string>& operands);  // ValidateCommand.cpp
int RunExport(const std::vector<std::string>& arguments);  // ExportCommand.cpp
int RunDupes(const std::vector<std::string>& operands);  // DupesCommand.cpp

namespace {

// The help lists the commands in the order of these rows. The two counts bound the words after the
// name, options and their values included: the 7 of stats is three options with a separate value
// each, 3 * 2, and FILE. The options texts end each of their lines with a line feed, because
// CliUsage appends them as they stand.
const CliCommand kCommands[] = {
    {"dump", "FILE", 1, 1, nullptr,
     "print the log's table as tab-separated values, as the window shows it", RunDump},
    {"check", "FILE", 1, 1, nullptr,
     "check the log's contents as the window does: the marked cells, then the summary", RunCheck},
    {"stats", "[OPTIONS] FILE", 1, 7,
     "  --by KEY              what the Charts window counts instead, KEY one of band, mode,\n"
     "                        year, month and dxcc: the QSOs per band, per mode and submode,\n"
     "                        per year or per month, or the DXCC entities worked and\n"
     "                        confirmed per band\n"
     "  --format text|json    tab-separated lines (the default) or a JSON document\n"
     "  --confirmed-by LIST   for --by dxcc, the fields whose Y confirms a QSO, LIST a comma-\n"
     "                        separated choice of qsl (QSL_RCVD), lotw (LOTW_QSL_RCVD) and\n"
     "                        eqsl (EQSL_QSL_RCVD); without it all three\n",
     "print the QSOs, the distinct callsigns, and per band the QSOs and DXCC entities; with "
     "--by, what the Charts window counts",
     RunStats},
    {"validate", "[--format text|json] [--profile LIST] FILE", 1, 6,
     "  --format text|json    one line per finding, then the counts (the default), or one JSON\n"
     "                        document\n"
     "  --profile LIST        also the rules of the services named, separated by commas (below):\n"
     "                        what they refuse or drop on upload; the ADIF rules run as ever\n",
     "check every record against the ADIF 3.1.6 standard (and services' rules): one line per "
     "finding, then the counts",
     RunValidate},
    {"dupes", "[OPTIONS] FILE", 1, 6,
     "  --window MIN          how many minutes after a QSO the same CALL, band and mode count\n"
     "                        as a duplicate of it (default 15; 0: only at the same time)\n"
     "  --mode-group          compare only the modes' groups, CW, PHONE, DATA and IMAGE, not\n"
     "                        MODE and SUBMODE\n"
     "  --format text|json    a block of lines per group, then the counts (the default), or\n"
     "                        one JSON document\n",
     "print the QSOs logged more than once, a group each: the record kept, then its duplicates",
     RunDupes},
    {"export", "[OPTIONS] FILE OUT", 2, SIZE_MAX,
     "  --format adi|adx|csv  the format of OUT (without it: as OUT's extension .adi, .adif,\n"
     "                        .adx or .csv tells, else ADI)\n"
     "  --columns A,B,...     only these fields, in this order (without it: every field)\n"
     "  --where EXPR          only the QSOs that every term of EXPR lets through: a text the\n"
     "                        QSO holds, CALL=K1*, BAND=20M, QSO_DATE>=20240101, FREQ<7.3,\n"
     "                        dupes=no (all but the duplicates that dupes finds), ...\n"
     "                        (tallyscope-cli(1) tells them all)\n"
     "  --split N             parts of at most N QSOs each, OUT-1.adi, OUT-2.adi, ...\n",
     "write the log's QSOs as ADI, ADX or CSV into OUT (- for standard output)",
     RunExport},
};

// The codes every command shares (command null), then those of a command that differ.
const struct {
    // Null marks a shared code. The shared rows have to come first and the rows of one command
    // have to stay together, because CliUsage starts a new heading wherever this name changes from
    // one row to the next.
    const char* command;
    // The same number can mean different things: 3 is a read error among the shared codes, but a
    // marked cell for check and a found duplicate for dupes. That is why a command with codes of
    // its own repeats its 0 here too.
    int code;
    const char* meaning;
} kExitCodes[] = {
    {nullptr, kExitDone, "done"},
    {nullptr, kExitNoEntries, "No valid entries found. (the file cannot be opened, is empty or "
                              "holds no record), or its table would not fit in this computer's "
                              "memory, or the work stopped on an unexpected error"},
    {nullptr, kExitUsage, "bad usage"},
    {nullptr, kExitReadError, "the file could not be read to its end, it changed while it was "
                              "read, or the two readings of it did not find the same records; "
                              "the output covers what was read"},
    {nullptr, kExitWriteError, "the output could not be written (a reader that stops early, as "
                               "head does, ends the program by SIGPIPE instead)"},
    {"check", kCheckClean, "no cell marked"},
    {"check", kCheckMarked, "some cell marked"},
    {"check", kCheckMissingColumn, "a required column is missing"},
    {"check", kCheckReadError, "as 3 of the other commands: the QSOs read are checked, those "
                               "left unread are not"},
    {"check", kCheckWriteError, "the output could not be written"},
    {"stats", kStatsDone, "done"},
    {"stats", kStatsNotEnoughData, "Not enough data for calculation. (no CALL or MODE field, "
                                   "or neither FREQ nor BAND); with --by, the log lacks the "
                                   "fields it counts by"},
    {"stats", kStatsReadError, "as 3 of the other commands: the statistics cover what was "
                               "read"},
    {"stats", kStatsWriteError, "the output could not be written"},
    {"validate", kValidateClean, "no error found (warnings may be)"},
    {"validate", kValidateErrors, "some error found"},
    {"validate", kValidateReadError, "the file could not be read to its end, or it changed while it "
                                     "was read; what was read is validated"},
    {"validate", kValidateWriteError, "the output could not be written"},
    {"dupes", kDupesNone, "no duplicate found"},
    {"dupes", kDupesFound, "some duplicate found"},
    {"dupes", kDupesMissingField, "the log lacks a field the comparison needs: CALL, BAND or FREQ, "
                                  "MODE, QSO_DATE or TIME_ON"},
    {"dupes", kDupesReadError, "the file could not be read to its end, or it changed while it was "
                               "read; the duplicates are those of what was read"},
    {"dupes", kDupesWriteError, "the output could not be written"},
    {"export", kExitDone, "done"},
    {"export", kExitReadError, "the file could not be read to its end, or it changed while it "
                               "was read; the export holds what was read"},
    {"export", kExportWriteError, "the output could not be written; a file OUT that was there "
                                  "is left as it was"},
};

// "dump FILE", or the name alone when the operands are an empty text. CliUsage both measures and
// prints this text, so the column width fits what is shown.
std::string Synopsis(const CliCommand& command) {
    std::string text = command.name;
    if (*command.operands) text = text + " " + command.operands;
    return text;
}

}  // namespace

// Compares the whole name, case included, so "Dump" finds nothing. The pointer leads into the
// constant table: it stays valid while the program runs and must not be freed.
const CliCommand* FindCliCommand(const std::string& name) {
    for (const CliCommand& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

// An option given with an empty value, as "--format=", counts as given: it yields the empty text
// and not the fallback, so the command has to check for it.
std::string CliArguments::Option(const std::string& name, const std::string& fallback) const {
    const auto found = options.find(name);
    return found == options.end() ? fallback : found->second;
}

// Every option in `names` takes a value; an option without one has to be taken out beforehand, as
// dupes does with --mode-group. With "--by" in `names`, the words "--by band log.adi" give the
// option --by = "band" and the one operand "log.adi".
std::optional<CliArguments> SplitCliOptions(const std::vector<std::string>& arguments,
                                            const std::vector<std::string>& names) {
    CliArguments split;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // Only the first "--" is dropped. After it `options` is false, so a second one is kept as
        // an operand, like every word that follows.
        if (options && word == "--") {
            options = false;
            continue;
        }
        const std::size_t equals = word.find('=');
        // Without an equals sign `equals` is npos, and substr then takes the whole word, so both
        // ways of writing an option are looked up by the same name.
        const std::string name = word.substr(0, equals);
        // A mistyped option ends up among the operands without any message here. The caller
        // notices it by their number, so it has to check that count.
        if (!options || std::find(names.begin(), names.end(), name) == names.end()) {
            split.operands.push_back(word);
            continue;
        }
        // The value starts after the first equals sign, so "--where=BAND=20M" gives "BAND=20M". In
        // the other form the next word is the value whatever it looks like, even "--" or another
        // option's name, and ++i keeps it from being read again as a word of its own.
        if (equals != std::string::npos)
            split.options[name] = word.substr(equals + 1);
        else if (i + 1 < arguments.size())
            split.options[name] = arguments[++i];
        else
            return std::nullopt;
    }
    return split;
}

// Returns the code so that a command can end with a single return statement. A more exact reason
// has to be printed before the call, as dupes does for a bad --window.
int ReportBadUsage() {
    std::fputs(CliUsage().c_str(), stderr);
    return kExitUsage;
}

// Goes through the commands three times: for the usage lines, which also yield the width of the
// widest synopsis, then for the summaries, which need that width to line up, and last for the
// options.
std::string CliUsage() {
    const std::string program = kCliName;
    const std::string indent(std::strlen("usage: "), ' ');
    std::string text;
    std::size_t width = 0;
    for (const CliCommand& command : kCommands) {
        // Only the first line begins with "usage: "; the others get seven spaces, so that the
        // program's name stands in one column.
        text += (text.empty() ? "usage: " : indent) + program + " " + Synopsis(command) + "\n";
        width = std::max(width, Synopsis(command).size());
    }
    text += indent + program + " --help\n";
    text += indent + program + " --version\n";

    text += "\nCommands:\n";
    for (const CliCommand& command : kCommands) {
        const std::string synopsis = Synopsis(command);
        // The widest synopsis is followed by two spaces and a shorter one by more: "dump FILE" has
        // 9 characters and the widest, that of validate, has 51, which makes 51 - 9 + 2 = 44. The
        // unsigned difference cannot wrap, as `width` is the maximum over the same texts.
        text += "  " + synopsis + std::string(width - synopsis.size() + 2, ' ') + command.summary +
                "\n";
    }
    text += "\nOptions:\n"
            "  --help     print this help and exit\n"
            "  --version  print the version and exit\n";
    // A null `options` must be skipped, since appending a null pointer to a string is undefined.
    for (const CliCommand& command : kCommands)
        if (command.options) text += "\nOptions of " + std::string(command.name) + ":\n" + command.options;
    text += "\nProfiles of validate --profile:\n";
    // An id of up to five characters is padded to a column of six, so one of three gets three
    // spaces. A longer one still gets one space; the limit of 5 also keeps the unsigned
    // subtraction from wrapping.
    for (const ServiceProfile* profile : ServiceProfiles())
        text += "  " + std::string(profile->id) + std::string(6 - std::min<std::size_t>(5, profile->id.size()), ' ') +
                std::string(profile->name) + ": " + std::string(profile->source) + "\n";
    text += "\nExit codes:\n";
    const char* section = "";  // the command whose codes follow; "" for the shared ones
    for (const auto& exit : kExitCodes) {
        // The empty text takes the place of null, which strcmp must not be given. It equals the
        // starting value of `section`, so the shared codes get no heading of their own.
        const char* command = exit.command ? exit.command : "";
        if (std::strcmp(command, section) != 0) {
            section = command;
            text += "\nExit codes of " + std::string(command) + ", beside 1 and 2:\n";
        }
        text += "  " + std::to_string(exit.code) + "  " + exit.meaning + "\n";
    }
    return text;
}
