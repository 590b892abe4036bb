/*
 * Turns the program's arguments into one file path: those after the first are joined with single
 * spaces, so that an unquoted path with blanks comes out whole, and double quotes and outer white
 * space are dropped.
 */
#include "app/CommandLine.h"

#include <algorithm>

namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::string FilePathFromArguments(const std::vector<std::string>& arguments) {
    std::string text;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (i > 1)
            text += ' ';
        text += arguments[i];
    }
    std::replace(text.begin(), text.end(), '"', ' ');
    const auto first = std::find_if_not(text.begin(), text.end(), IsCSpace);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsCSpace).base();
    // Text of blanks alone leaves first at the end and last at the beginning, so the comparison
    // gives an empty path instead of an inverted range.
    return first < last ? std::string(first, last) : std::string();
}

std::string FilePathFromArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return FilePathFromArguments(arguments);
}
