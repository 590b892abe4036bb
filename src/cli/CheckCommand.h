// tallyscope-cli check FILE: the program's content check without a window.
#pragma once

#include <string>

// Exit codes of check.
enum CheckExit : int {
    CHECK_CLEAN = 0,           // no cell marked
    CHECK_NOT_LOADED = 1,      // "No valid entries found."
    CHECK_USAGE = 2,           // bad usage
    CHECK_MARKED = 3,          // some cell marked
    CHECK_MISSING_COLUMN = 4,  // a required column is missing
    CHECK_READ_ERROR = 5,      // the file could not be read to its end; what was read is checked
    CHECK_WRITE_ERROR = 6,     // the output could not be written
};

// Loads `path` as the program does, checks it with the reference lists of the program's
// folders, and prints on standard output one line per marked cell, in row order and within a
// row in column order ("Line" number, tab, header text, tab, cell text with the escapes of
// dump), then the messages the program would end with, each followed by LF, their line
// breaks written as LF. With a required column missing, only its message.
int CheckCommand(const std::string& path);
