#include "check/ContentRules.h"

#include <algorithm>

#include "base/DisplayText.h"
#include "check/ListLines.h"
#include "check/ReferenceLists.h"
#include "table/CellTable.h"
#include "table/TextCase.h"

namespace {

// The characters of a text as the grid shows them: code points of valid UTF-8, else bytes.
std::size_t CharacterCount(std::string_view text) {
    std::size_t high = 0;
    for (char c : text)
        high += static_cast<unsigned char>(c) >= 0x80;
    if (high == 0 || !IsValidUtf8(text))
        return text.size();
    std::size_t continuations = 0;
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

// Collects a row's findings.
class Findings {
public:
    void Mark(int column, CheckReason reason) { Add(column, reason); }
    void Test(int column, bool valid, CheckReason reason) {
        Add(column, valid ? CheckReason::None : reason);
    }
    RowFindings& Result() { return m_row; }

private:
    void Add(int column, CheckReason reason) {
        const bool marked = reason != CheckReason::None;
        m_row.cells[m_row.cellCount++] = {column, marked, reason};
        m_row.hasErrors = m_row.hasErrors || marked;
    }
    RowFindings m_row;
};

}  // namespace

CheckColumns FindCheckColumns(const CellTable& table) {
    CheckColumns columns;
    for (int c = 0; c < table.GetColumnCount(); ++c) {
        const std::string_view header = TrimWhiteSpace(table.GetItemTextView(0, c));
        if (header.empty())
            continue;
        if (header == "CALL")
            columns.call = c;
        else if (header == "QSO_DATE")
            columns.qsoDate = c;
        else if (header.find("TIME_ON") != std::string_view::npos)
            columns.timeOn = c;
        else if (header.find("TIME_OFF") != std::string_view::npos)
            columns.timeOff = c;
        else if (header == "BAND")
            columns.band = c;
        else if (header == "FREQ")
            columns.freq = c;
        else if (header == "MODE")
            columns.mode = c;
        else if (header == "APP_FIELDMARK_QTC")
            columns.qtc = c;
    }
    return columns;
}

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

ContentRules::ContentRules(const CheckColumns& columns, const ReferenceLists& lists)
    : m_columns(columns), m_bands(LowerCased(lists.bands)), m_modes(LowerCased(lists.modes)) {
    // A text of ASCII bytes lower-cases byte by byte, each on its own.
    for (int byte = 0; byte < 128; ++byte) {
        const std::string lower = LowerCaseText(std::string(1, static_cast<char>(byte)));
        const bool ascii = lower.size() == 1 && static_cast<unsigned char>(lower[0]) < 0x80;
        m_asciiLower[byte] = ascii ? lower[0] : '\0';
    }
}

void ContentRules::LowerCase(std::string_view text) {
    m_lowered.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const char lower = byte < 0x80 ? m_asciiLower[byte] : '\0';
        if (lower == '\0' && byte != 0) {
            LowerCaseText(text, m_lowered);
            return;
        }
        m_lowered[i] = lower;
    }
}

bool ContentRules::InList(std::string_view text, const LoweredNames& names) {
    // The first equal name in list order accepts the text, so any equal name does.
    LowerCase(text);
    return names.count(m_lowered) != 0;
}

RowFindings ContentRules::CheckRow(const CellTable& table, int row) {
    const CheckColumns& col = m_columns;
    Findings found;
    RowFindings& result = found.Result();
    if (col.qtc >= 0 && !table.GetItemTextView(row, col.qtc).empty()) {
        result.skipped = true;
        return result;
    }
    const auto text = [&](int column) { return TrimWhiteSpace(table.GetItemTextView(row, column)); };

    found.Test(col.call, CharacterCount(text(col.call)) >= 3, CheckReason::CallTooShort);

    const std::string_view mode = text(col.mode);
    found.Test(col.mode, CharacterCount(mode) >= 2 && InList(mode, m_modes),
               CheckReason::ModeNotListed);

    if (col.freq >= 0) {
        const std::string_view freq = text(col.freq);
        const std::size_t length = CharacterCount(freq);
        if (length < 3 && col.band < 0) {
            found.Mark(col.freq, CheckReason::FrequencyTooShort);
        } else if (length > 2 && freq.find_first_of(".,") == std::string_view::npos) {
            found.Mark(col.freq, CheckReason::FrequencyWithoutSeparator);
            result.frequencyWithoutSeparator = true;
        }
    }

    if (col.band >= 0) {
        const std::string_view band = text(col.band);
        if (CharacterCount(band) >= 2)
            found.Test(col.band, InList(band, m_bands), CheckReason::BandNotListed);
        else if (col.freq < 0 || CharacterCount(text(col.freq)) < 2)
            found.Mark(col.band, CheckReason::BandMissing);
        // An empty band beside a frequency of two or more characters is left as it is.
    }

    const int time = col.timeOn >= 0 ? col.timeOn : col.timeOff;
    found.Test(time, StartsWithDigits(text(time), 4), CheckReason::TimeNotDigits);
    found.Test(col.qsoDate, StartsWithDigits(text(col.qsoDate), 8), CheckReason::DateNotDigits);
    return result;
}

void ColourRow(const RowFindings& findings, const CheckColours& colours, int firstUnfixed,
               COLORREF* rowColours, int columns) {
    if (findings.skipped)
        return;
    for (int i = 0; i < findings.cellCount; ++i) {
        const RowFindings::Cell& cell = findings.cells[i];
        rowColours[cell.column] = cell.marked ? colours.markedCell : colours.gridBack;
    }
    for (int k = std::max(firstUnfixed, 0); k < columns; ++k) {
        if (!findings.hasErrors)
            rowColours[k] = colours.gridBack;
        else if (rowColours[k] != colours.markedCell)
            rowColours[k] = colours.invalidRows;
    }
}
