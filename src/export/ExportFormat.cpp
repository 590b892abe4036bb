/*
 * Maps formats to names and file extensions and back. The extension is the format's name after a
 * dot, so one table of names serves both; only ".adif" is a special case. Building the path of a
 * split part relies on the same recognition of extensions.
 */
#include "export/ExportFormat.h"

namespace {

// Folds only `text`, so `end` must be given in lower case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    text = text.substr(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != end[i]) return false;
    }
    return true;
}

}  // namespace

const char* ExportFormatName(ExportFormat format) {
    switch (format) {
        case ExportFormat::Adi: return "adi";
        case ExportFormat::Adx: return "adx";
        case ExportFormat::Csv: return "csv";
    }
    return "";
}

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
    // With the length fixed at 3, the suffix test becomes a test of the whole name.
    for (const ExportFormat format : {ExportFormat::Adi, ExportFormat::Adx, ExportFormat::Csv})
        if (name.size() == 3 && EndsWithIgnoringCase(name, ExportFormatName(format))) return format;
    return std::nullopt;
}

std::optional<ExportFormat> ExportFormatOfPath(std::string_view path) {
    if (EndsWithIgnoringCase(path, ".adif")) return ExportFormat::Adi;
    for (const ExportFormat format : {ExportFormat::Adi, ExportFormat::Adx, ExportFormat::Csv})
        if (EndsWithIgnoringCase(path, std::string(".") + ExportFormatName(format))) return format;
    return std::nullopt;
}

std::string SplitPartPath(const std::string& path, ExportFormat format, int part) {
    std::string base = path;
    const std::optional<ExportFormat> named = ExportFormatOfPath(path);
    // A recognised extension guarantees that rfind finds a dot. Part 2 as ADI turns "log.adif"
    // into "log-2.adi", but "log.adx" into "log.adx-2.adi".
    if (named == format) base.erase(base.rfind('.'));
    return base + "-" + std::to_string(part) + "." + ExportFormatName(format);
}
