// The file that the program is asked to open at start.
#pragma once

#include <string>
#include <vector>

// What the command line asks the window to open.
struct CommandLineFiles {
    std::string path;     // empty when nothing is named
    bool others = false;  // more files were named, which the window does not open
};

// The file that the arguments after the program's name name:
//  - a lone argument that names an existing file or folder, as it stands, quotes and all;
//  - else the arguments joined by single blanks, with every double quote turned into a blank
//    and white space trimmed at both ends, so `tallyscope my log.adi` and
//    `tallyscope "my log.adi"` both name "my log.adi";
//  - unless that names nothing while two or more of the arguments name existing files (a file
//    manager's selection): then the first of those, with `others` set, for the window shows
//    one log at a time.
CommandLineFiles FilesFromArguments(const std::vector<std::string>& arguments);
// The path alone.
std::string FilePathFromArguments(const std::vector<std::string>& arguments);
std::string FilePathFromArguments(int argc, const char* const* argv);

// What the program's own options ask for. Only a first argument "--help" or "--version" is
// one (alone: followed by more it is bad usage); every other command line names a file, so a
// log called "--help" is opened as "./--help".
enum class ProgramOption { None, Help, Version, BadUsage };
ProgramOption ProgramOptionOf(int argc, const char* const* argv);

// The usage that --help prints, with the exit codes.
std::string ProgramUsage();
