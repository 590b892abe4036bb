// A record chunk (all bytes but the first; bit 0 of the first asks for the brackets to be
// stripped). For every field name the first pass would collect from it, ExtractField must
// find what the second pass finds with one scan of the chunk (TagLocator and ValueAt), and a
// name that is not there must leave the value alone. The walk that reads each value as it
// meets the tag (TagLocator::ReadFields) must give the fields, values, mends and repeats of
// Locate and ValueAt.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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
    std::vector<std::size_t> walked;
    TagLocator walking(names);
    TagMarks marks;
    marks.Build(chunk);
    walking.ReadFields(chunk, marks, strip, scratch, [&](std::size_t i, std::string_view value, const adif::ValueRead& read) {
        std::string_view expected;
        adif::ValueRead expectedRead;
        std::string expectedScratch;
        adif::ValueAt(chunk, tags[i].pos, tags[i].keyLength, strip, expectedScratch, expected, &expectedRead);
        if (value != expected || read.type != expectedRead.type || read.mend != expectedRead.mend ||
            read.declared != expectedRead.declared)
            std::abort();
        walked.push_back(i);
    });
    if (walked != locator.Present() || walking.Repeats().size() != locator.Repeats().size()) std::abort();
    for (std::size_t k = 0; k < walking.Repeats().size(); ++k)
        if (walking.Repeats()[k].index != locator.Repeats()[k].index ||
            walking.Repeats()[k].tag.pos != locator.Repeats()[k].tag.pos)
            std::abort();
    // A name longer than the chunk: nothing found, the value left as it was.
    std::string value = "untouched";
    if (ExtractField(chunk, std::string(chunk.size(), 'X'), strip, value) || value != "untouched")
        std::abort();
    return 0;
}
