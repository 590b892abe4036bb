// tallyscope-cli dupes [--window MIN] [--mode-group] [--format text|json] FILE: the QSOs the
// log holds more than once (validate/Duplicates.h), a group at a time: the record kept first,
// then its duplicates with how much later each was made. In text a block of lines per group
// (line, CALL, band, mode, QSO_DATE, TIME_ON, and "kept" or the difference, tab-separated with
// the escapes of dump), a blank line between blocks, then a summary line; in JSON one
// document with the groups and the counts.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliLoad.h"
#include "cli/JsonText.h"
#include "export/TsvWriter.h"
#include "log/LogDocument.h"
#include "table/CellTable.h"
#include "validate/Duplicates.h"

namespace {

// The limit also keeps the conversion from long to int below within range.
constexpr int kMaxWindowMinutes = 525600;  // a year

struct DupesArguments {
    DuplicateRule rule;
    bool json = false;
    std::string path;
};

// [--window MIN] [--mode-group] [--format text|json] FILE, the options anywhere; false, with
// the reason in `error` for a bad value, on anything else.
bool ReadArguments(const std::vector<std::string>& words, DupesArguments& read,
                   std::string& error) {
    // The words without --mode-group. That option has no value, and SplitCliOptions would take the
    // next word for one, so it is picked out first.
    std::vector<std::string> rest;
    bool options = true;
    for (const std::string& word : words) {
        // Stays false once "--" was seen, so a later "--mode-group" is a file's name. The "--"
        // itself goes into `rest`, where SplitCliOptions needs it to stop at the same place.
        options = options && word != "--";
        if (options && word == "--mode-group")
            read.rule.modeGroup = true;
        else
            rest.push_back(word);
    }
    // An unknown option comes back as an operand, so "--fast log.adi" makes two operands and is
    // refused by the count below.
    const std::optional<CliArguments> arguments = SplitCliOptions(rest, {"--window", "--format"});
    if (!arguments || arguments->operands.size() != 1)
        return false;
    const std::string format = arguments->Option("--format", "text");
    if (format != "text" && format != "json")
        return false;
    read.json = format == "json";
    const std::string window = arguments->Option("--window", "15");
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    const long minutes = std::strtol(window.c_str(), &end, 10);
    // An empty text has to be tested by itself: strtol gives 0 for it and leaves `end` at the
    // terminator, which would pass as a window of 0. "15m" fails because `end` stops at the m, and
    // a number too large for long fails by errno.
    if (window.empty() || *end || errno || minutes < 0 || minutes > kMaxWindowMinutes) {
        error = "--window: " + window + " is not a number of minutes from 0 to " +
                std::to_string(kMaxWindowMinutes);
        return false;
    }
    read.rule.windowMinutes = static_cast<int>(minutes);
    read.path = arguments->operands[0];
    return true;
}

// "no BAND or FREQ and no TIME_ON": the fields the comparison needs that the log lacks.
std::string MissingFields(const DuplicateColumns& columns) {
    // A negative column number means that the log lacks the field. BAND is reported only when FREQ
    // is absent as well, since either will do.
    std::vector<std::string> missing;
    const auto add = [&](bool lacks, const char* name) {
        if (lacks)
            missing.push_back(std::string("no ") + name);
    };
    add(columns.call < 0, "CALL");
    add(columns.band < 0 && columns.freq < 0, "BAND or FREQ");
    add(columns.mode < 0, "MODE");
    add(columns.date < 0, "QSO_DATE");
    add(columns.time < 0, "TIME_ON");
    std::string text;
    // Puts " and " before the last part and a comma before those between: three parts give "no
    // CALL, no MODE and no TIME_ON". With nothing missing the text stays empty.
    for (std::size_t i = 0; i < missing.size(); ++i)
        text += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
    return text;
}

std::string Plural(long long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Collects the whole output in one string, to which the caller adds what comes before and after
// the groups through Text(). The table and the rule are kept by reference, so both must outlive
// the report.
class DupesReport {
public:
    DupesReport(const CellTable& table, const DuplicateRule& rule, bool json)
        : m_table(table), m_rule(rule), m_columns(FindDuplicateColumns(table)), m_json(json) {}

    // The groups of `found`, each its kept record's and then its duplicates' lines.
    void AppendGroups(const Duplicates& found) {
        // No group yet; rows are not negative, so the first duplicate opens one. A group ends
        // where `d.first` changes, which relies on InGroupOrder() giving the duplicates of one
        // kept record in a row.
        int first = -1;
        for (const Duplicate& d : found.InGroupOrder()) {
            if (d.first != first) {
                // Closes the group before: with the brackets of its duplicates and a comma in
                // JSON, with the blank line between blocks in text.
                if (first >= 0)
                    m_out += m_json ? "]}," : "\n";
                first = d.first;
                if (m_json)
                    m_out += "\n  {\"kept\": ";
                AppendRecord(d.first, nullptr);
                if (m_json)
                    m_out += ", \"duplicates\": [";
                m_firstInGroup = true;
            }
            AppendRecord(d.row, &d);
        }
        // The last group is closed here, without a comma. When there was no group, nothing is
        // added and the caller's array stays empty.
        if (m_json && first >= 0)
            m_out += "]}\n ";
    }

    std::string& Text() { return m_out; }

private:
    // One record: the kept one (`duplicate` null) or one of its duplicates.
    void AppendRecord(int row, const Duplicate* duplicate) {
        const DuplicateKey key = DuplicateKeyOf(m_table, m_columns, m_rule, row);
        // The line and the mode are held in local strings because the views in the list below
        // point into them.
        const std::string line = LineText(row);
        const std::string mode = ShownMode(key);
        const std::string_view date = m_table.GetItemTextView(row, m_columns.date);
        const std::string_view time = m_table.GetItemTextView(row, m_columns.time);
        if (!m_json) {
            for (const std::string_view text :
                 {std::string_view(line), key.call, key.band, std::string_view(mode), date, time}) {
                AppendEscaped(m_out, text);
                m_out.push_back('\t');
            }
            m_out += !duplicate         ? std::string("kept")
                     : duplicate->exact ? DifferenceText(duplicate->seconds) + ", exact copy"
                                        : DifferenceText(duplicate->seconds);
            m_out.push_back('\n');
            return;
        }
        // The first duplicate follows the opening bracket directly, and the later ones need a
        // comma. The kept record gets neither, as it is the value of "kept".
        if (duplicate)
            m_out += m_firstInGroup ? "\n    " : ",\n    ";
        // Only a duplicate clears the flag; AppendGroups sets it again for the next group, after
        // the kept record.
        m_firstInGroup = m_firstInGroup && !duplicate;
        m_out += "{\"line\": " + line + ", \"call\": ";
        AppendJsonString(m_out, key.call);
        m_out += ", \"band\": ";
        AppendJsonString(m_out, key.band);
        m_out += ", \"mode\": ";
        AppendJsonString(m_out, mode);
        m_out += ", \"qso_date\": ";
        AppendJsonString(m_out, date);
        m_out += ", \"time_on\": ";
        AppendJsonString(m_out, time);
        if (duplicate)
            m_out += ", \"seconds\": " + std::to_string(duplicate->seconds) +
                     ", \"exact\": " + (duplicate->exact ? "true" : "false");
        m_out.push_back('}');
    }

    // The text of the first fixed column, or the row's own number when the table has no fixed
    // columns.
    std::string LineText(int row) const {
        return m_table.GetFixedColumnCount() > 0 ? std::string(m_table.GetItemTextView(row, 0))
                                                 : std::to_string(row);
    }

    const CellTable& m_table;
    const DuplicateRule& m_rule;
    const DuplicateColumns m_columns;
    const bool m_json;
    bool m_firstInGroup = true;
    std::string m_out;
};

}  // namespace

// Checks in the order of the exit codes it can give: arguments, load, needed fields, then the
// output. Only when all of that went well do the read error and the result decide the code.
int RunDupes(const std::vector<std::string>& operands) {
    DupesArguments read;
    std::string error;
    if (!ReadArguments(operands, read, error)) {
        if (!error.empty())
            std::fprintf(stderr, "%s: %s\n", kCliName, error.c_str());
        return ReportBadUsage();
    }
    LogDocument document;
    const CliLoad load = LoadLogForCli(read.path, document);
    if (!load.loaded)
        return kExitNoEntries;

    const auto table = document.Cells().Read();
    const DuplicateColumns columns = FindDuplicateColumns(*table);
    // Tested before the search, so that a log without the needed fields is told apart from one
    // without duplicates.
    if (!columns.CanCompare()) {
        std::fprintf(stderr, "%s: %s: the log has %s, which the comparison of QSOs needs\n",
                     kCliName, read.path.c_str(), MissingFields(columns).c_str());
        return kDupesMissingField;
    }
    const Duplicates found = FindDuplicates(*table, read.rule);
    // `exact` is true or false for each duplicate, so adding them up counts the exact copies.
    long long exact = 0;
    for (const Duplicate& d : found.byRow)
        exact += d.exact;

    DupesReport report(*table, read.rule, read.json);
    std::string& out = report.Text();
    if (read.json) {
        out += "{\"file\": ";
        AppendJsonString(out, read.path);
        out += ", \"window_minutes\": " + std::to_string(read.rule.windowMinutes) +
               ", \"mode_group\": " + (read.rule.modeGroup ? "true" : "false") +
               ", \"records\": " + std::to_string(found.records) +
               ", \"not_compared\": " + std::to_string(found.notCompared) + ",\n \"groups\": [";
    }
    report.AppendGroups(found);
    const std::string groups = std::to_string(found.Groups());
    if (read.json) {
        out += "],\n \"group_count\": " + groups +
               ", \"duplicates\": " + std::to_string(found.byRow.size()) +
               ", \"exact_copies\": " + std::to_string(exact) + "}\n";
    } else {
        // Sets the summary off from the last block. Without duplicates the summary is the only
        // line, with no blank one before it.
        if (!found.byRow.empty())
            out.push_back('\n');
        out += Plural(found.records, "record", "records") + ", " +
               Plural(found.Groups(), "group", "groups") + ", " +
               Plural(static_cast<long long>(found.byRow.size()), "duplicate", "duplicates") +
               " (" + Plural(exact, "exact copy", "exact copies") + "), " +
               std::to_string(found.notCompared) + " not compared\n";
    }
    // fwrite may only fill the buffer; the flush makes a failure such as a full disk show up here,
    // while the exit code can still tell it.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write the duplicates: %s\n", kCliName,
                     std::strerror(errno));
        return kDupesWriteError;
    }
    // Takes precedence over the result: a log cut short returns kDupesReadError even when
    // duplicates were found and printed.
    if (load.readError) {
        ReportReadError(read.path, load, "the duplicates are those of what was read");
        return kDupesReadError;
    }
    return found.byRow.empty() ? kDupesNone : kDupesFound;
}
