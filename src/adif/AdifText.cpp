#include "adif/AdifText.h"

#include <algorithm>
#include <cstring>

#include "base/CellNumbers.h"

namespace adif {

std::string AsciiUpperCopy(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = AsciiUpper(c);
    return upper;
}

std::string_view TrimRight(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsWhite(text[end - 1])) --end;
    return text.substr(0, end);
}

std::size_t FindMarker(std::string_view text, std::string_view marker, std::size_t from) {
    const std::size_t n = marker.size();
    if (n < 2 || from >= text.size() || text.size() - from < n) return std::string_view::npos;
    const std::string_view rest = text.substr(from);
    std::size_t found = std::string_view::npos;
    // Markers end in a character without letter case (">").
    ForEachPair(rest, marker[0], marker[n - 1], n - 1, [&](std::size_t i) {
        std::size_t k = 1;
        while (k < n - 1 && AsciiUpper(rest[i + k]) == marker[k]) ++k;
        if (k < n - 1) return true;
        found = from + i;
        return false;
    });
    return found;
}

bool HoldsFieldTag(std::string_view text) {
    // The name scan of the first pass: a "<" starts a name, a ":" or ">" ends it.
    bool inName = false;
    bool nameEmpty = true;
    for (char c : text) {
        if (c == '<') {
            inName = true;
            nameEmpty = true;
        } else if (inName && c == ':') {
            if (!nameEmpty) return true;
            inName = false;
        } else if (inName && c == '>') {
            inName = false;
        } else if (inName) {
            nameEmpty = false;
        }
    }
    return false;
}

namespace {

// Removes every "<" and ">" from `text` into `scratch`.
std::string_view WithoutBrackets(std::string_view text, std::string& scratch) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '<' && c != '>') out.push_back(c);
    scratch = std::move(out);
    return scratch;
}

// What a value holds that needs more than taking its bytes.
struct ValueMarks {
    std::size_t returns = 0;
    bool brackets = false;
};

ValueMarks MarksOf(std::string_view text) {
    ValueMarks marks;
    for (char c : text) {
        marks.returns += c == '\r';
        marks.brackets |= c == '<' || c == '>';
    }
    return marks;
}

}  // namespace

bool ValueAt(std::string_view chunk, std::size_t keyPos, std::size_t keyLength, bool stripBrackets,
             std::string& scratch, std::string_view& value) {
    const std::size_t afterKey = std::min(keyPos + keyLength, chunk.size());
    long long declared;
    std::size_t close;
    // Nearly every tag is "<NAME:digits>"; read those directly.
    std::size_t digitsEnd = afterKey;
    unsigned long long digits = 0;
    while (digitsEnd < chunk.size() && digitsEnd - afterKey < 18 && chunk[digitsEnd] >= '0' &&
           chunk[digitsEnd] <= '9')
        digits = digits * 10 + static_cast<unsigned>(chunk[digitsEnd++] - '0');
    if (digitsEnd > afterKey && digitsEnd < chunk.size() && chunk[digitsEnd] == '>') {
        declared = static_cast<long long>(digits);
        close = digitsEnd;
    } else {
        // A length too large for a long long reads as its limit, which runs to the chunk's end.
        declared = ReadInteger(chunk.substr(afterKey));
        // The first ">" at or after the key; the key itself holds none.
        close = chunk.find('>', afterKey);
        if (close == std::string_view::npos) return false;
    }
    const std::size_t start = close + 1;
    const std::size_t available = chunk.size() - start;
    if (declared <= 0) {
        value = {};
        return true;
    }
    const std::size_t length = static_cast<unsigned long long>(declared) > available
                                   ? available
                                   : static_cast<std::size_t>(declared);
    value = chunk.substr(start, length);

    // Each carriage return inside the value was counted by the writer as part of a CR LF
    // pair whose LF the line reading removed: take one more character per CR, stop before a
    // following tag, and write the breaks as CR LF again.
    const ValueMarks marks = MarksOf(value);
    const std::size_t returns = marks.returns;
    if (returns > 0) {
        std::string_view wider = chunk.substr(start, std::min(available, length + returns));
        const std::size_t lastOpen = wider.rfind('<');
        if (lastOpen != std::string_view::npos) wider = wider.substr(0, lastOpen);
        wider = TrimRight(wider);
        std::string out;
        out.reserve(wider.size() + returns);
        for (char c : wider) {
            out.push_back(c);
            if (c == '\r') out.push_back('\n');
        }
        scratch = std::move(out);
        value = scratch;
    }

    if (stripBrackets && (marks.brackets || (returns > 0 && MarksOf(value).brackets))) {
        if (value.data() == scratch.data()) {
            std::string copy(value);
            value = WithoutBrackets(copy, scratch);
        } else {
            value = WithoutBrackets(value, scratch);
        }
    }
    return true;
}

}  // namespace adif
