/*
 * Works out from the program's arguments which file to open, or which of the program's own options
 * is asked for. FilesFromArguments tries its readings in a fixed order and lets the file system
 * choose between them, so the same words can name something else once files come or go.
 * ProgramOptionOf looks at the text of the arguments alone.
 */
#include "program/CommandLine.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool IsFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The arguments after the program's name joined, without quotes, trimmed.
std::string JoinedPath(const std::vector<std::string>& arguments) {
    std::string text;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (i > 1)
            text += ' ';
        text += arguments[i];
    }
    // Quotes become blanks before the trimming below, so those at the ends go away with it: "my
    // log.adi" in quotes first gets a blank at each end and then loses both.
    std::replace(text.begin(), text.end(), '"', ' ');
    const auto first = std::find_if_not(text.begin(), text.end(), IsCSpace);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsCSpace).base();
    // In a text of white space only, first stops at the end and last at the beginning, so the
    // comparison fails and the path is empty.
    return first < last ? std::string(first, last) : std::string();
}

}  // namespace

CommandLineFiles FilesFromArguments(const std::vector<std::string>& arguments) {
    // A file manager or a shell hands a name with quotes, line breaks or blanks at its ends
    // over as one argument: when that names a file, it is the file.
    if (arguments.size() == 2 && Exists(arguments[1]))
        return {arguments[1], false};
    std::string joined = JoinedPath(arguments);
    // A joined path that exists wins even when its single words name files too.
    if (arguments.size() > 2 && !Exists(joined)) {
        std::vector<std::string> files;
        for (std::size_t i = 1; i < arguments.size(); ++i)
            if (IsFile(arguments[i]))
                files.push_back(arguments[i]);
        // One existing file among the words does not make a selection: for my log.adi, with only
        // log.adi on disk, the joined path is still the answer.
        if (files.size() > 1)
            return {files.front(), true};
    }
    return {std::move(joined), false};
}

std::string FilePathFromArguments(const std::vector<std::string>& arguments) {
    return FilesFromArguments(arguments).path;
}

std::string FilePathFromArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // A null entry becomes an empty argument instead of being dropped, so the later ones keep
    // their places and index 0 stays the program's name.
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return FilePathFromArguments(arguments);
}

ProgramOption ProgramOptionOf(int argc, const char* const* argv) {
    if (argc < 2 || !argv[1]) return ProgramOption::None;
    const std::string first = argv[1];
    if (first != "--help" && first != "--version") return ProgramOption::None;
    if (argc > 2) return ProgramOption::BadUsage;
    return first == "--help" ? ProgramOption::Help : ProgramOption::Version;
}

std::string ProgramUsage() {
    return "usage: tallyscope [FILE]\n"
           "       tallyscope --help\n"
           "       tallyscope --version\n"
           "\n"
           "Opens the ADIF log FILE in the program's window, or an empty window without FILE.\n"
           "Blanks in FILE need no quotes: the words after the program's name are one path.\n"
           "Of several existing files named, the first is opened: one log is shown at a time.\n"
           "A log whose name begins with \"--\" is named with its folder: ./--help.\n"
           "\n"
           "Options:\n"
           "  --help     print this help and exit\n"
           "  --version  print the version and exit\n"
           "\n"
           "Exit codes:\n"
           "  0  the window was closed\n"
           "  1  no display to open the window on, or this text could not be written\n"
           "  2  bad usage\n";
}
