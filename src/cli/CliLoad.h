// The load every command of tallyscope-cli starts with.
#pragma once

#include <string>

class HeadlessGrid;

struct CliLoad {
    bool loaded = false;     // the grid holds the log, line numbers included
    bool readError = false;  // the file could not be read to its end; the grid holds what was read
};

// Loads `path` into `grid` as the window does (LoadLog). When the file holds no valid entries, says why
// on standard error, "tallyscope-cli: FILE: REASON" and then "No valid entries found.".
CliLoad LoadLogForCli(const std::string& path, HeadlessGrid& grid);
