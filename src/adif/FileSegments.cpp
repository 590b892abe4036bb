#include "adif/FileSegments.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "adif/AdifFile.h"
#include "adif/AdifText.h"

namespace {

// How far past a wanted split position a suitable line start is looked for.
constexpr std::uint64_t kSearchLimit = 16u << 20;
constexpr std::size_t kWindow = 1u << 16;

// Whether the text before `at` (a line end) ends, after white space, with "<EOR>". The line
// alone counts: a blank line after it would start the next chunk (and be trimmed there first).
bool EndsWithRecordEnd(std::string_view window, std::size_t at) {
    std::size_t end = at;
    while (end > 0 && window[end - 1] != '\n' && adif::IsWhite(window[end - 1])) --end;
    const std::size_t marker = adif::kEndOfRecord.size();
    return end >= marker && adif::FindMarker(window.substr(end - marker, marker), adif::kEndOfRecord) == 0;
}

// Where a part may start: after an LF, or after a CR that no LF follows (a log that separates
// its records by CR alone). A CR at the window's end is left to the next window.
std::size_t NextLineEnd(std::string_view window, std::size_t from) {
    for (std::size_t at = from; at < window.size(); ++at) {
        at = window.find_first_of("\r\n", at);
        if (at == std::string_view::npos) break;
        if (window[at] == '\n') return at;
        if (at + 1 < window.size() && window[at + 1] != '\n') return at;
    }
    return std::string_view::npos;
}

// The first line start at or after `from` that follows a line ending with "<EOR>"; 0 when
// none is found within the search limit.
std::uint64_t SplitPointAfter(const AdifFile& file, std::uint64_t from) {
    // The window starts a little early so the end of the line before `from` can be seen.
    const std::uint64_t lookBack = std::min<std::uint64_t>(from, 256);
    std::unique_ptr<char[]> buffer(new char[kWindow]);
    for (std::uint64_t start = from - lookBack; start < from + kSearchLimit && start < file.Length();) {
        const std::size_t got = file.ReadAt(start, buffer.get(), kWindow);
        if (got == 0) break;
        const std::string_view window(buffer.get(), got);
        for (std::size_t at = NextLineEnd(window, static_cast<std::size_t>(from > start ? from - start : 0));
             at != std::string_view::npos; at = NextLineEnd(window, at + 1)) {
            if (EndsWithRecordEnd(window, at)) return start + at + 1;
        }
        if (got < kWindow) break;
        start += got - 256;  // overlap, so a line end near the window's end is seen whole
        from = std::max(from, start + 256);
    }
    return 0;
}

}  // namespace

std::vector<FileSegment> SplitAtRecordEnds(const AdifFile& file, unsigned count, std::uint64_t minimumBytes) {
    const std::uint64_t length = file.Length();
    std::vector<FileSegment> segments;
    if (minimumBytes > 0) count = static_cast<unsigned>(std::min<std::uint64_t>(count, length / minimumBytes));
    std::uint64_t begin = 0;
    bool insideLine = false;
    for (unsigned k = 1; k < count; ++k) {
        const std::uint64_t wanted = std::max(length / count * k, begin + minimumBytes);
        if (wanted >= length) break;
        const std::uint64_t split = SplitPointAfter(file, wanted);
        if (split == 0 || split >= length) break;
        segments.push_back({begin, split, insideLine});
        char before = 0;
        insideLine = file.ReadAt(split - 1, &before, 1) == 1 && before == '\r';
        begin = split;
    }
    segments.push_back({begin, length, insideLine});
    return segments;
}
