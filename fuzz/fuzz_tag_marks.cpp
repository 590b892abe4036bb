// A record chunk. Every wide scan the CPU runs must mark it as the plain scan does; the names
// collected through the marks must be those of the byte scan, and every value read through
// them the value the byte scan reads, with the brackets kept and stripped.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "adif/AdifText.h"
#include "adif/FieldNames.h"
#include "adif/TagMarks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view chunk(reinterpret_cast<const char*>(data), size);
    TagMarks plain;
    plain.Build(chunk, TagMarks::Scan::Plain);
    for (const TagMarks::Scan scan : {TagMarks::Scan::Sse2, TagMarks::Scan::Avx2}) {
        if (!TagMarks::Runs(scan)) continue;
        TagMarks wide;
        wide.Build(chunk, scan);
        if (!(wide == plain)) std::abort();
    }

    FieldNames byBytes, byMarks;
    SpellingCache known;
    byBytes.CollectFrom(chunk);
    byMarks.CollectFrom(chunk, plain, known);
    if (byBytes.Names() != byMarks.Names()) std::abort();

    for (std::size_t open = chunk.find('<'); open != std::string_view::npos; open = chunk.find('<', open + 1)) {
        const std::size_t colon = chunk.find(':', open);
        if (colon == std::string_view::npos) break;
        for (const bool strip : {false, true}) {
            std::string scratch1, scratch2;
            std::string_view value1, value2;
            adif::ValueRead read1, read2;
            const bool found1 = adif::ValueAt(chunk, open, colon + 1 - open, strip, scratch1, value1, &read1);
            const bool found2 = adif::ValueAt(chunk, open, colon + 1 - open, strip, scratch2, value2, &read2, &plain);
            if (found1 != found2 || value1 != value2 || read1.type != read2.type || read1.mend != read2.mend ||
                read1.declared != read2.declared)
                std::abort();
        }
    }
    return 0;
}
