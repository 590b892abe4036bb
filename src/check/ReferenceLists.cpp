/*
 * Builds the accepted band and mode names in memory. The library's bytes are read and parsed once,
 * and each list then takes its own resource text through the same two steps, resource lines first
 * and list file second. That text is a view into the bytes, so both lists are filled before the
 * buffer goes away.
 */
#include "check/ReferenceLists.h"

#include <cstdint>
#include <string_view>

#include "check/ListLines.h"
#include "check/PeResources.h"

namespace {

// Starts with a slash because it is joined to the folder as it stands: "/opt/app" gives
// "/opt/app/Templates.dll".
constexpr std::string_view kLibraryFile = "/Templates.dll";
constexpr std::string_view kResourceType = "TEXT";
constexpr std::uint32_t kBandResource = 112;
constexpr std::uint32_t kModeResource = 114;

void LoadList(std::vector<std::string>& list, std::string_view resourceText,
              const std::string& listFile) {
    // The resource's lines are appended, so names from an earlier load would otherwise stay.
    list.clear();
    AppendResourceLines(resourceText, list);
    // Comes last because it replaces the resource's names; run first, its own names would be mixed
    // with them.
    ReplaceFromListFile(listFile, list);
}

// A resource the library lacks and one whose way through the library is damaged are alike:
// the resource cannot be loaded, and gives no names.
std::string_view ResourceText(const PeResources& library, std::uint32_t id) {
    std::string_view text;
    if (library.Find(kResourceType, id, text) != PeResources::Lookup::kFound) return {};
    return text;
}

}  // namespace

void LoadReferenceLists(ReferenceLists& lists, const std::string& programDir,
                        const std::string& dataDir) {
    // Declared before the library, which only views these bytes, so that it is destroyed after it.
    std::string image;
    PeResources library;
    if (!ReadLibraryFile(programDir + std::string(kLibraryFile), image) || !library.Parse(image)) {
        lists.bands = BuiltInBandList();
        lists.modes = BuiltInModeList();
        return;
    }
    LoadList(lists.bands, ResourceText(library, kBandResource), dataDir + "/bands.fk");
    LoadList(lists.modes, ResourceText(library, kModeResource), dataDir + "/modes.fk");
}

const std::vector<std::string>& BuiltInBandList() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> bands = {
        "2190M", "630M", "560M", "160M", "80M",    "60M", "40M", "30M",   "20M",  "17M",  "15M",
        "12M",   "10M",  "8M",   "6M",   "5M",     "4M",  "2M",  "1.25M", "70CM", "33CM", "23CM",
        "13CM",  "9CM",  "6CM",  "3CM",  "1.25CM", "6MM", "4MM", "2.5MM", "2MM",  "1MM",
    };
    return bands;
}

const std::vector<std::string>& BuiltInModeList() {
    static const std::vector<std::string> modes = {
        "AM",     "ARDOP",   "ATV",  "CHIP",  "CLO",    "CONTESTI", "CW",     "DIGITALVOICE",
        "DOMINO", "DYNAMIC", "FAX",  "FM",    "FSK441", "FT8",      "HELL",   "ISCAT",
        "JT4",    "JT6M",    "JT9",  "JT44",  "JT65",   "MFSK",     "MSK144", "MT63",
        "OLIVIA", "OPERA",   "PAC",  "PAX",   "PKT",    "PSK",      "PSK2K",  "Q15",
        "QRA64",  "ROS",     "RTTY", "RTTYM", "SSB",    "SSTV",     "T10",    "THOR",
        "THRB",   "TOR",     "V4",   "VOI",   "WINMOR", "WSPR",
    };
    return modes;
}
