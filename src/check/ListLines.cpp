#include "check/ListLines.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

constexpr std::string_view kListSpace = " \t\r\n\v\f";

void AppendTrimmed(std::string_view line, std::vector<std::string>& names) {
    line = TrimListSpace(line);
    if (!line.empty())
        names.emplace_back(line);
}

}  // namespace

std::string_view TrimListSpace(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kListSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kListSpace) - first + 1);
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
