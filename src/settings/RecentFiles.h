// The logs opened last, as the settings keep them in the program's key: "RecentFile1" (the
// newest) to "RecentFile10", each a path. Read afresh by each reader.
#pragma once

#include <QString>
#include <string>
#include <vector>

constexpr int kMaxRecentFiles = 10;

std::vector<std::string> ReadRecentFiles();
// Writes the list (at most kMaxRecentFiles, the first as "RecentFile1") in one rewrite,
// forgetting the entries past its end.
bool StoreRecentFiles(const std::vector<std::string>& paths, QString* why = nullptr);
// `paths` with `path` first, once, and no more than kMaxRecentFiles.
std::vector<std::string> WithRecentFile(std::vector<std::string> paths, const std::string& path);
