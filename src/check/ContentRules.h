// The rules of the content check, as functions of a table's texts and colours: which columns
// hold the fields it tests, which required column is missing, what the tests find in one QSO
// row, and the colour each cell of that row then gets. The run over a whole table, with its
// progress and its lock, is ContentCheck.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/GridTypes.h"
#include "table/CellTable.h"

struct ReferenceLists;

// The grid column of each field the check reads; -1 when the log has none.
struct CheckColumns {
    int call = -1;
    int qsoDate = -1;
    int timeOn = -1;
    int timeOff = -1;
    int band = -1;
    int freq = -1;
    int mode = -1;
    int qtc = -1;  // APP_FIELDMARK_QTC: rows with text in it are QTC records, not QSOs
};

// The column scan of the header row. Each trimmed, non-empty header text takes the first
// test it passes, letter case counting: equals CALL, equals QSO_DATE, contains TIME_ON,
// contains TIME_OFF, equals BAND, FREQ, MODE, APP_FIELDMARK_QTC. Of several columns that
// pass the same test, the rightmost is kept.
CheckColumns FindCheckColumns(const CellTable& table);
// Whether the column scan takes a column of this header text for one of the fields the check
// reads: a load for the check alone fills no others.
bool CheckReadsField(std::string_view header);

// The message for the first required column that is missing (CALL, MODE, QSO_DATE, one of
// TIME_ON and TIME_OFF, one of FREQ and BAND, in that order); null when none is.
const char* MissingColumnMessage(const CheckColumns& columns);

// Why the tests marked a cell.
enum class CheckReason : unsigned char {
    None,                       // accepted
    CallTooShort,               // CALL of fewer than 3 characters
    ModeNotListed,              // MODE of fewer than 2 characters, or not in the mode list
    FrequencyTooShort,          // FREQ of fewer than 3 characters in a log without BAND
    FrequencyWithoutSeparator,  // FREQ of 3 or more characters without "." or ","
    BandNotListed,              // BAND of 2 or more characters not in the band list
    BandMissing,                // BAND of fewer than 2 characters, and no FREQ of 2 or more
    TimeNotDigits,              // TIME_ON (or TIME_OFF) not starting with 4 digits
    DateNotDigits,              // QSO_DATE not starting with 8 digits
};

// What the tests found in one row.
struct RowFindings {
    struct Cell {
        int column;
        bool marked;  // invalid; else accepted
        CheckReason reason;  // None when accepted
    };
    bool skipped = false;  // a QTC record: nothing in it is tested or coloured
    bool hasErrors = false;
    bool frequencyWithoutSeparator = false;  // its FREQ was marked for want of a separator
    // The cells the tests coloured, in the order of the tests (at most one each).
    Cell cells[6];
    int cellCount = 0;
};

// The colours of a check, from the visual settings.
struct CheckColours {
    COLORREF gridBack;     // accepted cells, and every cell of a clean row
    COLORREF invalidRows;  // the other cells of a row with errors
    COLORREF markedCell;   // invalid cells
};

// The tests of the QSO rows against one load of the reference lists. Texts are trimmed of
// blanks, tabs, CR, LF, vertical tabs and form feeds before a test reads them; a length
// counts characters (of UTF-8 when the text is valid UTF-8, else bytes); modes and bands are
// compared without regard to letter case.
//
// A log repeats a few modes and bands a million times: with `remember`, the verdict on a mode
// or band of up to 8 bytes is kept for the next cell of the same text (a small table of the
// latest texts, not locked: one object per thread). Without, every cell is looked up afresh,
// the reference the tests hold the remembered verdicts against.
class ContentRules {
public:
    ContentRules(const CheckColumns& columns, const ReferenceLists& lists, bool remember = true);

    // The texts of the columns the tests read, by row, for the tests of many rows of one
    // table: valid until the table changes.
    class TestedTexts {
    public:
        TestedTexts(const CellTable& table, const CheckColumns& columns);

    private:
        friend class ContentRules;
        // A column the log does not have is never read: the first one stands for it.
        static CellTable::ColumnTexts Of(const CellTable& table, int column) {
            return table.GetColumnTexts(column >= 0 ? column : 0);
        }

        CellTable::ColumnTexts m_call, m_mode, m_freq, m_band, m_time, m_date, m_qtc;
    };
    TestedTexts TextsOf(const CellTable& table) const { return TestedTexts(table, m_columns); }

    // The tests of QSO row `row`, in order: QTC record, CALL, MODE, FREQ, BAND, time (TIME_ON,
    // or TIME_OFF when there is no TIME_ON column), date.
    RowFindings CheckRow(const TestedTexts& texts, int row);
    RowFindings CheckRow(const CellTable& table, int row) { return CheckRow(TextsOf(table), row); }

private:
    // The names of a list, lower-cased.
    using LoweredNames = std::unordered_set<std::string>;

    // The verdicts on the latest texts of up to 8 bytes, each in the slot its bytes pick.
    class Verdicts {
    public:
        // A text of up to 8 bytes as a number: its bytes, zeros after them, and its length.
        struct Key {
            std::uint64_t bytes;
            std::size_t length;
        };
        static bool HasKey(std::string_view text) { return text.size() <= 8; }
        static Key KeyOf(std::string_view text);
        // The verdict kept for the text of `key`, else -1.
        int Find(const Key& key) const {
            const Slot& slot = m_slots[SlotOf(key)];
            return slot.length == key.length && slot.bytes == key.bytes ? slot.verdict : -1;
        }
        void Keep(const Key& key, bool verdict) {
            m_slots[SlotOf(key)] = {key.bytes, static_cast<unsigned char>(key.length), verdict};
        }

    private:
        struct Slot {
            std::uint64_t bytes = 0;
            unsigned char length = 0xFF;  // none kept
            bool verdict = false;
        };
        static std::size_t SlotOf(const Key& key) {
            return static_cast<std::size_t>(((key.bytes ^ key.length) * 0x9E3779B97F4A7C15u) >> 58);
        }
        Slot m_slots[64];
    };

    // The verdict `judge` gives `text`, remembered in `verdicts`.
    template <class Judge>
    bool Remembered(Verdicts& verdicts, std::string_view text, const Judge& judge) {
        if (!m_remember || !Verdicts::HasKey(text))
            return judge(text);
        const Verdicts::Key key = Verdicts::KeyOf(text);
        const int kept = verdicts.Find(key);
        if (kept >= 0)
            return kept != 0;
        const bool verdict = judge(text);
        verdicts.Keep(key, verdict);
        return verdict;
    }
    // Whether a trimmed MODE is accepted: two characters or more and in the mode list.
    bool ModeAccepted(std::string_view mode);
    // Whether a trimmed BAND is in the band list.
    bool BandListed(std::string_view band);
    // Whether `text` equals a name of the list without regard to letter case.
    bool InList(std::string_view text, const LoweredNames& names);
    // LowerCaseText(text) into m_lowered; ASCII texts through m_asciiLower.
    void LowerCase(std::string_view text);

    CheckColumns m_columns;
    LoweredNames m_bands;
    LoweredNames m_modes;
    bool m_remember;
    Verdicts m_modeVerdicts;
    Verdicts m_bandVerdicts;
    // Each ASCII byte lower-cased under the current locale, or 0 where its lower-case form
    // is no ASCII byte (a Turkish capital I).
    char m_asciiLower[128];
    std::string m_lowered;  // a cell text being compared
};

// The colours of one checked row. `rowColours` holds the own back colours of the row's
// `columns` cells (CLR_NO_COLOUR for none) and becomes what the check leaves: the tested cells
// first take the grid background (accepted) or the marked colour; then, from `firstUnfixed`
// on, a clean row takes the grid background everywhere, and a row with errors the invalid-rows
// colour in every cell that is not in the marked colour. A skipped row keeps its colours.
void ColourRow(const RowFindings& findings, const CheckColours& colours, int firstUnfixed,
               COLORREF* rowColours, int columns);
