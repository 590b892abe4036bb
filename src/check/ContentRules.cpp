/*
 * Decides which cells of a QSO row are wrong and what colours the row gets. FindCheckColumns first
 * turns the header row into column numbers, and MissingColumnMessage must return null for them
 * before CheckRow may run, because CheckRow takes the call, mode, date and one time column as
 * present. CheckRow reads through TestedTexts, made beforehand from the table, and returns
 * findings that ColourRow then applies without seeing the texts. A ContentRules object reuses a
 * buffer and remembers verdicts while it tests, so threads must not share one.
 */
#include "check/ContentRules.h"

#include <algorithm>
#include <cstring>

#include "base/DisplayText.h"
#include "check/ListLines.h"
#include "check/ReferenceLists.h"
#include "table/CellTable.h"
#include "table/TextCase.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// TrimWhiteSpace, without its call for the usual text that starts and ends in no blank.
std::string_view Trimmed(std::string_view text) {
    if (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())))
        return TrimWhiteSpace(text);
    return text;
}

// Whether a text has no byte above 0x7F, read a word at a time (loads that overlap cover the
// end).
bool IsAscii(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    std::uint64_t bytes = 0;
    if (n >= 8) {
        // For 20 bytes this loads bytes 0 to 7 and 8 to 15, and the load after the loop takes 12
        // to 19. memcpy is used because the positions need not be aligned.
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            bytes |= word;
        }
        std::uint64_t last;
        std::memcpy(&last, p + n - 8, 8);
        bytes |= last;
    } else if (n >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        bytes = first | last;
    } else {
        for (std::size_t i = 0; i < n; ++i) bytes |= static_cast<unsigned char>(p[i]);
    }
    return (bytes & 0x8080808080808080u) == 0;
}

// The characters of a text as the grid shows them: code points of valid UTF-8, else bytes.
std::size_t CharacterCount(std::string_view text) {
    if (IsAscii(text) || !IsValidUtf8(text))
        return text.size();
    std::size_t continuations = 0;
    // Each code point has one byte that is not of the form 10xxxxxx, so leaving those out counts
    // characters: "é7A" is four bytes with one continuation, hence three.
    for (char c : text)
        continuations += (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    return text.size() - continuations;
}

// Whether the first `count` bytes of the text are digits 0 to 9 (so it has that many
// characters at least).
bool StartsWithDigits(std::string_view text, std::size_t count) {
    if (text.size() < count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

std::unordered_set<std::string> LowerCased(const std::vector<std::string>& names) {
    std::unordered_set<std::string> lowered;
    for (const std::string& name : names)
        lowered.insert(LowerCaseText(name));
    return lowered;
}

// Collects a row's findings into the result, which the caller returns (as itself, not a copy).
class Findings {
public:
    explicit Findings(RowFindings& row) : m_row(row) {}
    void Mark(int column, CheckReason reason) { Add(column, reason); }
    // A passed test is recorded too, with reason None, so that ColourRow can take an earlier run's
    // mark off the cell.
    void Test(int column, bool valid, CheckReason reason) {
        Add(column, valid ? CheckReason::None : reason);
    }

private:
    void Add(int column, CheckReason reason) {
        const bool marked = reason != CheckReason::None;
        // The index is not checked here. CheckRow adds at most six entries (call, mode, frequency,
        // band, time, date); a further test must fit the array as well.
        m_row.cells[m_row.cellCount++] = {column, marked, reason};
        m_row.hasErrors = m_row.hasErrors || marked;
    }
    RowFindings& m_row;
};

}  // namespace

namespace {

// The member of CheckColumns that a column of this header text is taken for; null for none.
int CheckColumns::*CheckColumnOf(std::string_view header) {
    header = TrimWhiteSpace(header);
    if (header.empty())
        return nullptr;
    if (header == "CALL")
        return &CheckColumns::call;
    if (header == "QSO_DATE")
        return &CheckColumns::qsoDate;
    // The time columns match anywhere inside the header, the others only as a whole; case counts
    // for both.
    if (header.find("TIME_ON") != std::string_view::npos)
        return &CheckColumns::timeOn;
    if (header.find("TIME_OFF") != std::string_view::npos)
        return &CheckColumns::timeOff;
    if (header == "BAND")
        return &CheckColumns::band;
    if (header == "FREQ")
        return &CheckColumns::freq;
    if (header == "MODE")
        return &CheckColumns::mode;
    if (header == "APP_FIELDMARK_QTC")
        return &CheckColumns::qtc;
    return nullptr;
}

}  // namespace

CheckColumns FindCheckColumns(const CellTable& table) {
    CheckColumns columns;
    // When two columns have a header for the same field, the later one replaces the earlier.
    for (int c = 0; c < table.GetColumnCount(); ++c)
        if (int CheckColumns::*const field = CheckColumnOf(table.GetItemTextView(0, c)))
            columns.*field = c;
    return columns;
}

bool CheckReadsField(std::string_view header) { return CheckColumnOf(header) != nullptr; }

// Gives the first gap only. One of TIME_ON and TIME_OFF is enough, and one of FREQ and BAND.
const char* MissingColumnMessage(const CheckColumns& columns) {
    if (columns.call < 0)
        return "The <CALL> column is not found.";
    if (columns.mode < 0)
        return "The <MODE> column is not found.";
    if (columns.qsoDate < 0)
        return "The <QSO_DATE> column is not found.";
    if (columns.timeOn < 0 && columns.timeOff < 0)
        return "Either the <TIME_ON> (or <TIME_OFF>) column is not found.";
    if (columns.freq < 0 && columns.band < 0)
        return "Either the <FREQ> or <BAND> column is not found.";
    return nullptr;
}

// Packs a text of at most 8 bytes into one number. Longer texts must not come here: their middle
// bytes would be lost, and from 12 bytes on the shift is as wide as the number. The length belongs
// to the key, as it tells a short text from the same one followed by zero bytes.
ContentRules::Verdicts::Key ContentRules::Verdicts::KeyOf(std::string_view text) {
    // Loads that overlap cover every byte: two of four bytes, or the first, middle and last.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::uint64_t bytes = 0;
    if (n >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        // For "PSK31" the first load holds "PSK3" and the last "SK31", shifted by one byte. On a
        // little-endian processor the shared bytes fall on their own places, so the OR leaves them
        // unchanged.
        bytes = first | std::uint64_t{last} << (8 * (n - 4));
    } else if (n > 0) {
        bytes = p[0] | std::uint64_t{p[n / 2]} << (8 * (n / 2)) | std::uint64_t{p[n - 1]} << (8 * (n - 1));
    }
    return {bytes, n};
}

ContentRules::ContentRules(const CheckColumns& columns, const ReferenceLists& lists, bool remember)
    : m_columns(columns),
      m_bands(LowerCased(lists.bands)),
      m_modes(LowerCased(lists.modes)),
      m_remember(remember) {
    // A text of ASCII bytes lower-cases byte by byte, each on its own.
    for (int byte = 0; byte < 128; ++byte) {
        const std::string lower = LowerCaseText(std::string(1, static_cast<char>(byte)));
        const bool ascii = lower.size() == 1 && static_cast<unsigned char>(lower[0]) < 0x80;
        // Zero marks a byte whose lower case is not a single ASCII byte, which can depend on the
        // locale; LowerCase then hands over the whole text.
        m_asciiLower[byte] = ascii ? lower[0] : '\0';
    }
}

void ContentRules::LowerCase(std::string_view text) {
    m_lowered.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const char lower = byte < 0x80 ? m_asciiLower[byte] : '\0';
        // The zero byte is its own lower case, so it must not count as that mark. The slow path
        // starts again from the full text and overwrites what the loop has written.
        if (lower == '\0' && byte != 0) {
            LowerCaseText(text, m_lowered);
            return;
        }
        m_lowered[i] = lower;
    }
}

// The names were lowered by the same LowerCaseText in the constructor, so the locale must not
// change between the two. The lowered text stays in m_lowered until the next call.
bool ContentRules::InList(std::string_view text, const LoweredNames& names) {
    // The first equal name in list order accepts the text, so any equal name does.
    LowerCase(text);
    return names.count(m_lowered) != 0;
}

bool ContentRules::ModeAccepted(std::string_view mode) {
    // Modes and bands keep separate verdicts, since a text may stand in one list and not in the
    // other.
    return Remembered(m_modeVerdicts, mode, [this](std::string_view text) {
        return CharacterCount(text) >= 2 && InList(text, m_modes);
    });
}

bool ContentRules::BandListed(std::string_view band) {
    return Remembered(m_bandVerdicts, band, [this](std::string_view text) { return InList(text, m_bands); });
}

// TIME_OFF is read only when there is no TIME_ON column. CheckRow makes the same choice for the
// column it marks, and the two must stay alike.
ContentRules::TestedTexts::TestedTexts(const CellTable& table, const CheckColumns& columns)
    : m_call(Of(table, columns.call)),
      m_mode(Of(table, columns.mode)),
      m_freq(Of(table, columns.freq)),
      m_band(Of(table, columns.band)),
      m_time(Of(table, columns.timeOn >= 0 ? columns.timeOn : columns.timeOff)),
      m_date(Of(table, columns.qsoDate)),
      m_qtc(Of(table, columns.qtc)) {}

RowFindings ContentRules::CheckRow(const TestedTexts& texts, int row) {
    const CheckColumns& col = m_columns;
    RowFindings result;
    Findings found(result);
    // A row with any QTC text is not tested at all; it returns without findings, and ColourRow
    // leaves its colours alone.
    if (col.qtc >= 0 && !texts.m_qtc.IsEmpty(row)) {
        result.skipped = true;
        return result;
    }
    const auto text = [row](const CellTable::ColumnTexts& column) { return Trimmed(column[row]); };

    found.Test(col.call, CharacterCount(text(texts.m_call)) >= 3, CheckReason::CallTooShort);

    found.Test(col.mode, ModeAccepted(text(texts.m_mode)), CheckReason::ModeNotListed);

    if (col.freq >= 0) {
        const std::string_view freq = text(texts.m_freq);
        const std::size_t length = CharacterCount(freq);
        const auto separator = [](char c) { return c == '.' || c == ','; };
        // "14200" is marked for having no separator. "7" is marked as too short only when the log
        // has no band column; with one, the band test below deals with it.
        if (length < 3 && col.band < 0) {
            found.Mark(col.freq, CheckReason::FrequencyTooShort);
        } else if (length > 2 && std::none_of(freq.begin(), freq.end(), separator)) {
            found.Mark(col.freq, CheckReason::FrequencyWithoutSeparator);
            result.frequencyWithoutSeparator = true;
        }
    }

    if (col.band >= 0) {
        const std::string_view band = text(texts.m_band);
        // A band of two or more characters must be listed, whatever the frequency says. A shorter
        // one is marked beside the frequency "7", but not beside "14".
        if (CharacterCount(band) >= 2)
            found.Test(col.band, BandListed(band), CheckReason::BandNotListed);
        else if (col.freq < 0 || CharacterCount(text(texts.m_freq)) < 2)
            found.Mark(col.band, CheckReason::BandMissing);
        // An empty band beside a frequency of two or more characters is left as it is.
    }

    const int time = col.timeOn >= 0 ? col.timeOn : col.timeOff;
    // Only the leading characters count: "1230Z" passes, "12:30" fails at its third character, and
    // "9999" passes, as the value is not looked at.
    found.Test(time, StartsWithDigits(text(texts.m_time), 4), CheckReason::TimeNotDigits);
    found.Test(col.qsoDate, StartsWithDigits(text(texts.m_date), 8), CheckReason::DateNotDigits);
    return result;
}

// On entry `rowColours` must hold the row's present colours, because skipped rows and untested
// fixed cells keep theirs. CheckBatch loads them first, and passes the column count as
// `firstUnfixed` for a fixed row, so that only its tested cells change.
void ColourRow(const RowFindings& findings, const CheckColours& colours, int firstUnfixed,
               COLORREF* rowColours, int columns) {
    if (findings.skipped)
        return;
    for (int i = 0; i < findings.cellCount; ++i) {
        const RowFindings::Cell& cell = findings.cells[i];
        rowColours[cell.column] = cell.marked ? colours.markedCell : colours.gridBack;
    }
    // Must follow the loop above, as it knows marked cells by their colour. In a row of 8 columns,
    // one of them fixed, with a bad call in column 2, column 2 stays marked and the rest of 1 to 7
    // get the invalid row's colour, including cells that passed and were just reset.
    for (int k = std::max(firstUnfixed, 0); k < columns; ++k) {
        if (!findings.hasErrors)
            rowColours[k] = colours.gridBack;
        else if (rowColours[k] != colours.markedCell)
            rowColours[k] = colours.invalidRows;
    }
}
