// The file that the program is asked to open at start.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, joined by single blanks, with every double quote
// turned into a blank and white space trimmed at both ends. So `tallyscope my log.adi` and
// `tallyscope "my log.adi"` both name "my log.adi". A lone argument that names an existing
// file or folder is taken as it stands, quotes and all. Empty when nothing is named.
std::string FilePathFromArguments(const std::vector<std::string>& arguments);
std::string FilePathFromArguments(int argc, const char* const* argv);

// What the program's own options ask for. Only a first argument "--help" or "--version" is
// one (alone: followed by more it is bad usage); every other command line names a file, so a
// log called "--help" is opened as "./--help".
enum class ProgramOption { None, Help, Version, BadUsage };
ProgramOption ProgramOptionOf(int argc, const char* const* argv);

// The usage that --help prints, with the exit codes.
std::string ProgramUsage();
