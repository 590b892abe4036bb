// A record chunk (all bytes but the first; bit 0 of the first asks for the brackets to be
// stripped). For every field name the first pass would collect from it, ExtractField must
// find what the second pass finds with one scan of the chunk (TagLocator and ValueAt), and a
// name that is not there must leave the value alone.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "adif/AdifReader.h"
#include "adif/AdifText.h"
#include "adif/FieldNames.h"
#include "adif/TagLocator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool strip = (data[0] & 1) != 0;
    const std::string_view chunk(reinterpret_cast<const char*>(data) + 1, size - 1);

    FieldNames names;
    names.CollectFrom(chunk);
    TagLocator locator(names);
    const auto& tags = locator.Locate(chunk);
    std::string scratch;
    for (std::size_t i = 0; i < names.Count(); ++i) {
        std::string extracted = "untouched";
        const bool found = ExtractField(chunk, names.Name(i), strip, extracted);
        std::string_view located;
        const bool locatedFound =
            tags[i].pos != std::string_view::npos &&
            adif::ValueAt(chunk, tags[i].pos, tags[i].keyLength, strip, scratch, located);
        if (found != locatedFound || (found && extracted != located) ||
            (!found && extracted != "untouched"))
            std::abort();
        if (found && strip && extracted.find_first_of("<>") != std::string::npos)
            std::abort();
    }
    // A name longer than the chunk: nothing found, the value left as it was.
    std::string value = "untouched";
    if (ExtractField(chunk, std::string(chunk.size(), 'X'), strip, value) || value != "untouched")
        std::abort();
    return 0;
}
