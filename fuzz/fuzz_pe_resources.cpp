// Any bytes as a resource library: the reader must refuse them or find data inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "check/ListLines.h"
#include "check/PeResources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view image(reinterpret_cast<const char*>(bytes), size);
    PeResources library;
    if (!library.Parse(image))
        return 0;
    for (std::uint32_t id : {112u, 114u}) {
        std::string_view data;
        if (library.Find("TEXT", id, data) != PeResources::Lookup::kFound)
            continue;
        // Data that was found must be a view into the image itself, not a copy, so both its ends
        // are checked against the image's; an empty view may point anywhere.
        if (!data.empty() &&
            (data.data() < image.data() || data.data() + data.size() > image.data() + image.size()))
            std::abort();
        std::vector<std::string> names;
        // The names are not compared with anything; the splitting only has to get through whatever
        // bytes were found.
        AppendResourceLines(data, names);
    }
    return 0;
}
