// The two line rules of the reference lists: text resources of the resource library and the
// list files of the data folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Without leading and trailing blank, tab, CR, LF, vertical tab and form feed: how list lines,
// header texts and the texts the check tests are trimmed.
std::string_view TrimWhiteSpace(std::string_view text);

// Appends the names of a text resource: the text ends at its first NUL byte; each CR ends a
// line and an LF right after it is skipped, while an LF on its own ends nothing. Each line is
// trimmed; empty lines add nothing.
void AppendResourceLines(std::string_view text, std::vector<std::string>& names);

// When the file is a regular file of at most 1 MB that can be read, replaces `names` with its
// lines (each ends at an LF; trimmed; empty lines and lines longer than 1 KB add nothing) and
// returns true. Otherwise (no such file, a folder, a FIFO, a device, a larger file) leaves
// `names` as they are.
bool ReplaceFromListFile(const std::string& path, std::vector<std::string>& names);
