// tallyscope-cli validate [--format text|json] FILE: the log judged against the ADIF standard.
// Loads FILE as the program does, validates it (Validator) and prints its findings in row
// order, within a row in column order, as they come: in text one line per finding
// (line, field, severity, rule, value, message, tab-separated with the escapes of dump) and a
// summary line; in JSON one document with the findings and the counts.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "adif/AdifHeader.h"
#include "base/DisplayText.h"
#include "base/JobProgress.h"
#include "base/OrderedOutput.h"
#include "cli/CliCommands.h"
#include "cli/CliLoad.h"
#include "cli/TsvWriter.h"
#include "standard/AdifTables.h"
#include "table/CellTable.h"
#include "log/LogDocument.h"
#include "validate/Validator.h"

namespace {

enum class Format { Text, Json };

// Output gathered and written in pieces; after a failed write it takes nothing more, and the
// validation is asked to stop.
class Output final : public IJobProgress {
public:
    std::string& Buffer() { return m_buffer; }
    void FlushIfFull() {
        if (m_buffer.size() >= (1u << 20)) Flush();
    }
    bool Flush() {
        if (!m_failed && !m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), stdout) != m_buffer.size())
            Fail();
        m_buffer.clear();
        return !m_failed;
    }
    bool Finish() {
        if (Flush() && std::fflush(stdout) != 0) Fail();
        return !m_failed;
    }
    bool Failed() const { return m_failed; }

    void SetLabel(const std::string&) override {}
    void SetPosition(int) override {}
    bool StopRequested() const override { return m_failed; }

private:
    void Fail() {
        if (!m_failed) std::fprintf(stderr, "%s: cannot write the findings: %s\n", kCliName, std::strerror(errno));
        m_failed = true;
    }

    std::string m_buffer;
    bool m_failed = false;
};

// A JSON string of the text's bytes: UTF-8 as it is, other bytes read as the window shows
// them (Windows-1252).
void AppendJsonString(std::string& out, std::string_view bytes) {
    std::string converted;
    if (!IsValidUtf8(bytes)) {
        converted = BytesFromText(TextFromBytes(bytes));
        bytes = converted;
    }
    out.push_back('"');
    for (const char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", u);
                    out += escape;
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

// The "Line" number of a finding's row: the row's first cell where the log table has it, 0 for
// the header and the file.
std::string_view LineOf(const CellTable& table, const Finding& finding, std::string& scratch) {
    if (finding.row <= 0) return "0";
    if (table.GetFixedColumnCount() > 0) return table.GetItemTextView(finding.row, 0);
    scratch = std::to_string(finding.row);
    return scratch;
}

// One finding as a line of text or an object of the JSON array (after a comma unless it is
// the first).
void AppendFinding(std::string& out, Format format, const Validator& validator, const CellTable& table, const Finding& f,
                   bool first) {
    std::string scratch;
    const std::string_view line = LineOf(table, f, scratch);
    const std::string_view field = validator.Field(table, f);
    const std::string_view value = validator.Value(table, f);
    const std::string message = validator.Describe(table, f);
    if (format == Format::Text) {
        out.append(line);
        out.push_back('\t');
        AppendEscaped(out, field);
        out.push_back('\t');
        out.append(SeverityName(f.rule->severity));
        out.push_back('\t');
        out.append(f.rule->id);
        out.push_back('\t');
        AppendEscaped(out, value);
        out.push_back('\t');
        AppendEscaped(out, message);
        out.push_back('\n');
        return;
    }
    out += first ? "\n  {\"line\": " : ",\n  {\"line\": ";
    out.append(line);
    out += ", \"field\": ";
    AppendJsonString(out, field);
    out += ", \"severity\": \"";
    out.append(SeverityName(f.rule->severity));
    out += "\", \"rule\": \"";
    out.append(f.rule->id);
    out += "\", \"value\": ";
    AppendJsonString(out, value);
    out += ", \"message\": ";
    AppendJsonString(out, message);
    out.push_back('}');
}

std::string Plural(long long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// --format text|json FILE, --format=json FILE or FILE: false on anything else.
bool ReadOperands(const std::vector<std::string>& operands, Format& format, std::string& path) {
    std::string name = "text";
    if (operands.size() == 1) {
        path = operands[0];
    } else if (operands.size() == 2 && operands[0].rfind("--format=", 0) == 0) {
        name = operands[0].substr(9);
        path = operands[1];
    } else if (operands.size() == 3 && operands[0] == "--format") {
        name = operands[1];
        path = operands[2];
    } else {
        return false;
    }
    if (name != "text" && name != "json") return false;
    format = name == "json" ? Format::Json : Format::Text;
    return true;
}

}  // namespace

int RunValidate(const std::vector<std::string>& operands) {
    Format format = Format::Text;
    std::string path;
    if (!ReadOperands(operands, format, path)) {
        std::fputs(CliUsage().c_str(), stderr);
        return kExitUsage;
    }
    LogDocument document;
    const CliLoad load = LoadLogForCli(path, document);
    if (!load.loaded) return kExitNoEntries;

    Validator validator(ReadAdifHeader(path));
    Output output;
    std::string& out = output.Buffer();
    const int records = document.Cells().Read()->GetRowCount() - 1;
    if (format == Format::Json) {
        out += "{\"file\": ";
        AppendJsonString(out, path);
        out += ", \"adif_version\": \"" + std::string(AdifTablesVersion()) + "\", \"records\": " + std::to_string(records) +
               ",\n \"findings\": [";
    }
    // The findings of a batch are formatted in pieces on the pool and written in order.
    constexpr std::size_t kFindingsPerPiece = 1024;
    bool first = true;
    const ValidationSummary summary = validator.Run(document.Cells(), output, [&](const CellTable& table, const std::vector<Finding>& findings) {
        if (output.Failed()) return;
        const std::size_t pieces = (findings.size() + kFindingsPerPiece - 1) / kFindingsPerPiece;
        const bool firstOfAll = first;
        WriteBlocksInOrder(
            pieces,
            [&](std::size_t piece, TextBuffer& buffer) {
                std::string text;
                const std::size_t begin = piece * kFindingsPerPiece;
                const std::size_t end = std::min(findings.size(), begin + kFindingsPerPiece);
                for (std::size_t i = begin; i < end; ++i)
                    AppendFinding(text, format, validator, table, findings[i], firstOfAll && i == 0);
                buffer.Reserve(0, text.size());
                std::memcpy(buffer.Data(), text.data(), text.size());
                return text.size();
            },
            [&](const char* data, std::size_t length) {
                out.append(data, length);
                output.FlushIfFull();
                return !output.Failed();
            });
        first = first && findings.empty();
    });

    if (format == Format::Text) {
        out += Plural(summary.records, "record", "records") + ", " + Plural(summary.errors, "error", "errors") + ", " +
               Plural(summary.warnings, "warning", "warnings") + "\n";
    } else {
        out += first ? "],\n" : "\n ],\n";
        out += " \"errors\": " + std::to_string(summary.errors) + ", \"warnings\": " + std::to_string(summary.warnings) +
               ",\n \"rules\": {";
        for (std::size_t i = 0; i < summary.byRule.size(); ++i)
            out += (i ? ", \"" : "\"") + std::string(summary.byRule[i].first->id) + "\": " + std::to_string(summary.byRule[i].second);
        out += "}}\n";
    }
    if (!output.Finish()) return kValidateWriteError;
    if (load.readError) {
        ReportReadError(path, load, "the findings cover what was read");
        return kValidateReadError;
    }
    return summary.errors > 0 ? kValidateErrors : kValidateClean;
}
