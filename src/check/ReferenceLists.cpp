#include "check/ReferenceLists.h"

#include <cstdint>
#include <string_view>

#include "check/ListLines.h"
#include "check/PeResources.h"

namespace {

constexpr std::string_view kLibraryFile = "/Templates.dll";
constexpr std::string_view kResourceType = "TEXT";
constexpr std::uint32_t kBandResource = 112;
constexpr std::uint32_t kModeResource = 114;

void LoadList(std::vector<std::string>& list, std::string_view resourceText,
              const std::string& listFile) {
    list.clear();
    AppendResourceLines(resourceText, list);
    ReplaceFromListFile(listFile, list);
}

}  // namespace

void LoadReferenceLists(ReferenceLists& lists, const std::string& programDir,
                        const std::string& dataDir) {
    // A library whose way to either resource is damaged counts as one that cannot be opened,
    // so that both lists always come from the same kind of source.
    std::string image;
    PeResources library;
    std::string_view bandText;
    std::string_view modeText;
    if (!ReadLibraryFile(programDir + std::string(kLibraryFile), image) || !library.Parse(image) ||
        library.Find(kResourceType, kBandResource, bandText) == PeResources::Lookup::kDamaged ||
        library.Find(kResourceType, kModeResource, modeText) == PeResources::Lookup::kDamaged) {
        lists.bands = BuiltInBandList();
        lists.modes = BuiltInModeList();
        return;
    }
    LoadList(lists.bands, bandText, dataDir + "/bands.fk");
    LoadList(lists.modes, modeText, dataDir + "/modes.fk");
}

const std::vector<std::string>& BuiltInBandList() {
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
