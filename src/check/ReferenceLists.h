// The band and mode names the content check accepts.
#pragma once

#include <string>
#include <vector>

struct ReferenceLists {
    std::vector<std::string> bands;
    std::vector<std::string> modes;
};

// Fills both lists anew. With the resource library "Templates.dll" in the program folder, each
// list comes from its text resource (type "TEXT", 112 bands, 114 modes), unless the data folder
// holds its list file ("bands.fk", "modes.fk"), which then replaces it completely; a resource
// the library lacks, or cannot give because the way to it is damaged, gives an empty list. A
// library that is absent or cannot be read as one gives both built-in lists, and the list files
// are then not looked at. Never fails.
void LoadReferenceLists(ReferenceLists& lists, const std::string& programDir,
                        const std::string& dataDir);

// The lists used when there is no resource library: 32 bands and 46 modes.
const std::vector<std::string>& BuiltInBandList();
const std::vector<std::string>& BuiltInModeList();
