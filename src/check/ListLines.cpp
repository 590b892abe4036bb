#include "check/ListLines.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

void AppendTrimmed(std::string_view line, std::vector<std::string>& names) {
    line = TrimWhiteSpace(line);
    if (!line.empty())
        names.emplace_back(line);
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
    // Byte by byte: the content check trims several cells of every row.
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && isSpace(text[first]))
        ++first;
    while (end > first && isSpace(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

void AppendResourceLines(std::string_view text, std::vector<std::string>& names) {
    text = text.substr(0, text.find('\0'));
    while (!text.empty()) {
        const std::size_t cr = text.find('\r');
        AppendTrimmed(text.substr(0, cr), names);
        if (cr == std::string_view::npos)
            break;
        text.remove_prefix(cr + (cr + 1 < text.size() && text[cr + 1] == '\n' ? 2 : 1));
    }
}

bool ReplaceFromListFile(const std::string& path, std::vector<std::string>& names) {
    // A folder of that name opens on Linux but is no list file.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    names.clear();
    std::string line;
    while (std::getline(file, line))
        AppendTrimmed(line, names);
    return true;
}
