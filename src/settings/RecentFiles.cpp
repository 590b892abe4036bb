/*
 * Keeps the recent paths as numbered values in the program's key. Reading, reordering and storing
 * are separate steps: WithRecentFile only returns a new list, which lasts once StoreRecentFiles
 * has written it.
 */
#include "settings/RecentFiles.h"

#include <algorithm>

#include "settings/RegistryKey.h"

namespace {

std::string RecentFileName(int number) { return "RecentFile" + std::to_string(number); }

}  // namespace

std::vector<std::string> ReadRecentFiles() {
    std::vector<std::string> paths;
    RegistryKey key;
    if (!key.Open(kTallyscopeKey)) return paths;
    for (int number = 1; number <= kMaxRecentFiles; ++number) {
        std::string path;
        // A gap in the numbering is closed up: with values 1 and 3 alone the list has two paths.
        if (key.QueryStringValue(RecentFileName(number), path) && !path.empty())
            paths.push_back(std::move(path));
    }
    return paths;
}

bool StoreRecentFiles(const std::vector<std::string>& paths, QString* why) {
    RegistryKey key;
    if (!key.Create(kTallyscopeKey)) {
        if (why) *why = key.ErrorString();
        return false;
    }
    // The single results below can be ignored: deleting an absent value merely returns false, and
    // CommitChanges() reports the write.
    key.BeginChanges();
    for (int number = 1; number <= kMaxRecentFiles; ++number) {
        const std::size_t at = static_cast<std::size_t>(number - 1);
        if (at < paths.size())
            key.SetStringValue(RecentFileName(number), paths[at]);
        else
            key.DeleteValue(RecentFileName(number));
    }
    if (key.CommitChanges()) return true;
    if (why) *why = key.ErrorString();
    return false;
}

std::vector<std::string> WithRecentFile(std::vector<std::string> paths, const std::string& path) {
    // Only an exactly equal text counts as the same path.
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    paths.insert(paths.begin(), path);
    if (paths.size() > static_cast<std::size_t>(kMaxRecentFiles))
        paths.resize(static_cast<std::size_t>(kMaxRecentFiles));
    return paths;
}
