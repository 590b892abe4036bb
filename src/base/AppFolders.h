// The program's folders: where its own files lie and where the user's data for it is kept.
// Paths are the file system's bytes.
#pragma once

#include <string>

// The folder of the running executable, without a trailing slash.
std::string ProgramDir();

// The per-user data folder: $XDG_DATA_HOME/Fieldmark (XDG_DATA_HOME defaults to
// ~/.local/share); when there is no such base folder (neither an absolute XDG_DATA_HOME nor a
// HOME), the program folder. Whether it exists is not looked at.
std::string FindDataDir(const std::string& programDir);

// FindDataDir(), created when nothing of that name exists, as the program does at start-up;
// a failure to create it is not reported.
std::string DataDir(const std::string& programDir);

// The program's documentation, its README: as installed under the program's prefix
// (share/doc/tallyscope beside bin), else the one of the source tree it was built from. Empty
// when neither is there.
std::string DocumentationFile(const std::string& programDir);
