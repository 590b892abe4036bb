// tallyscope-cli validate [--format text|json] [--profile LIST] FILE: the log judged against
// the ADIF standard, and with --profile against the rules of services it is to be uploaded to.
// Loads FILE as the program does, validates it (Validator) and prints its findings in row
// order, within a row in column order, as they come: in text one line per finding
// (line, field, severity, rule, value, message, tab-separated with the escapes of dump), the
// profiles run (with the TQSL configuration LoTW's was read from) and a summary line; in JSON
// one document with the findings and the counts.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/JobProgress.h"
#include "base/OrderedOutput.h"
#include "cli/CliCommands.h"
#include "cli/CliLoad.h"
#include "cli/JsonText.h"
#include "export/TsvWriter.h"
#include "standard/AdifTables.h"
#include "table/CellTable.h"
#include "log/LogDocument.h"
#include "validate/ServiceProfiles.h"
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

// One finding as a line of text or an object of the JSON array (after a comma unless it is
// the first).
void AppendFinding(std::string& out, Format format, const Validator& validator, const CellTable& table, const Finding& f,
                   bool first) {
    const std::string line = std::to_string(f.line);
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

struct Operands {
    Format format = Format::Text;
    std::vector<const ServiceProfile*> profiles;
    std::string path;
};

// [--format text|json] [--profile LIST] FILE, the options anywhere: false on anything else,
// with the reason in `error` when a profile is not known.
bool ReadOperands(const std::vector<std::string>& words, Operands& read, std::string& error) {
    const std::optional<CliArguments> arguments = SplitCliOptions(words, {"--format", "--profile"});
    if (!arguments || arguments->operands.size() != 1) return false;
    const std::string format = arguments->Option("--format", "text");
    if (format != "text" && format != "json") return false;
    read.format = format == "json" ? Format::Json : Format::Text;
    read.path = arguments->operands[0];
    const auto profiles = arguments->options.find("--profile");
    return profiles == arguments->options.end() || ReadProfileChoice(profiles->second, read.profiles, error);
}

// "lotw (TQSL configuration 11.20, /usr/share/TrustedQSL/config.xml), qrz"
std::string ProfilesRun(const std::vector<const ServiceProfile*>& profiles, const ProfileContext& context) {
    std::string text;
    for (const ServiceProfile* profile : profiles) {
        text += (text.empty() ? "" : ", ") + std::string(profile->id);
        if (NeedsTqslConfig(*profile))
            text += context.tqsl ? " (TQSL configuration " + context.tqsl->Version() + ", " + context.tqsl->path + ")"
                                 : std::string(" (no TQSL configuration)");
    }
    return text;
}

}  // namespace

int RunValidate(const std::vector<std::string>& operands) {
    Operands read;
    std::string error;
    if (!ReadOperands(operands, read, error)) {
        if (!error.empty()) std::fprintf(stderr, "%s: --profile: %s\n", kCliName, error.c_str());
        std::fputs(CliUsage().c_str(), stderr);
        return kExitUsage;
    }
    const Format format = read.format;
    const std::string& path = read.path;
    // TQSL's configuration is read while the log loads.
    std::future<ProfileContext> profileContext =
        std::async(std::launch::async, [&] { return MakeProfileContext(read.profiles); });
    LogDocument document;
    const CliLoad load = LoadLogForCli(path, document);
    const ProfileContext context = profileContext.get();
    if (!load.loaded) return kExitNoEntries;

    const std::unique_ptr<Validator> made = document.MakeValidator(read.profiles, context);
    Validator& validator = *made;
    Output output;
    std::string& out = output.Buffer();
    const int records = document.Cells().Read()->GetRowCount() - 1;
    if (format == Format::Json) {
        out += "{\"file\": ";
        AppendJsonString(out, path);
        out += ", \"adif_version\": \"" + std::string(AdifTablesVersion()) + "\", \"records\": " + std::to_string(records) +
               ",\n \"profiles\": [";
        for (std::size_t i = 0; i < read.profiles.size(); ++i) {
            const ServiceProfile& profile = *read.profiles[i];
            out += std::string(i ? ", " : "") + "{\"id\": ";
            AppendJsonString(out, profile.id);
            out += ", \"name\": ";
            AppendJsonString(out, profile.name);
            if (NeedsTqslConfig(profile)) {
                out += ", \"tqsl_config\": ";
                if (context.tqsl) {
                    out += "{\"file\": ";
                    AppendJsonString(out, context.tqsl->path);
                    out += ", \"version\": ";
                    AppendJsonString(out, context.tqsl->Version());
                    out += "}";
                } else {
                    out += "null";
                }
                out += ", \"tqsl_status\": ";
                AppendJsonString(out, context.tqslStatus);
            }
            out += "}";
        }
        out += "],\n \"findings\": [";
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
        if (!read.profiles.empty()) out += "Profiles: " + ProfilesRun(read.profiles, context) + "\n";
        out += Plural(summary.records, "record", "records") + ", " + Plural(summary.errors, "error", "errors") + ", " +
               Plural(summary.warnings, "warning", "warnings") +
               (summary.notes ? ", " + Plural(summary.notes, "note", "notes") : std::string()) + "\n";
    } else {
        out += first ? "],\n" : "\n ],\n";
        out += " \"errors\": " + std::to_string(summary.errors) + ", \"warnings\": " + std::to_string(summary.warnings) +
               ", \"notes\": " + std::to_string(summary.notes) +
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
