/*
 * Turns an entry of the counts into filter text that selects its QSOs. The text builders join
 * terms made by Term, which quotes values through FilterValue, or date bounds made by DateRange.
 * Where frequency placed some QSOs of a band, the text uses the qso_band form, which
 * CountFilterForms supplies. Its `make` builds a QsoBandTest, which reads each row's band and
 * frequency through ReadQsoBand.
 */
#include "check/CountFilters.h"

#include <cstdio>
#include <memory>

#include "table/TextCase.h"

namespace {

constexpr char kQsoBandForm[] = "qso_band";

std::string Term(std::string_view field, std::string_view value) {
    return std::string(field) + "=" + FilterValue(value);
}

std::string Date(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

std::string DateRange(int year, int firstMonth, int firstDay, int lastMonth, int lastDay) {
    return "QSO_DATE>=" + Date(year, firstMonth, firstDay) +
           " QSO_DATE<=" + Date(year, lastMonth, lastDay);
}

int DaysInMonth(int year, int month) {
    // January is index 0, so `month` must be 1 to 12. February gets 29 days in 2024 and 2000, but
    // 28 in 1900.
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The QSOs whose band, as the counting places them, is (or with != is not) one band.
class QsoBandTest final : public RowTest {
public:
    // Members are initialised in the order they are declared, so m_adif must stay declared ahead
    // of m_text, whose initialiser reads it.
    QsoBandTest(const LogCountColumns& columns, std::string_view band, bool equal)
        : m_bandColumn(columns.band),
          m_freqColumn(columns.freq),
          m_adif(FindAdifBand(band)),
          m_text(m_adif ? std::string() : UpperCaseText(band)),
          m_bEqual(equal) {}

    bool Holds(const CellTable& table, int row) const override {
        const auto text = [&](int column) {
            return column >= 0 ? table.GetItemTextView(row, column) : std::string_view();
        };
        const QsoBand band = ReadQsoBand(text(m_bandColumn), text(m_freqColumn));
        // Known bands compare by pointer, which relies on FindAdifBand and ReadQsoBand handing out
        // the same entry for a band. Any other text matches only QSOs without a known band, so an
        // empty value needs an empty band.text.
        const bool same = m_adif ? band.adif == m_adif
                                 : !band.adif && UpperCaseText(band.text) == m_text;
        return same == m_bEqual;
    }

private:
    const int m_bandColumn;
    const int m_freqColumn;
    const AdifBand* const m_adif;  // the band asked for, or null for a text or none
    const std::string m_text;      // that text in upper case; empty for none
    const bool m_bEqual;
};

}  // namespace

std::string FilterValue(std::string_view value) {
    bool plain = true;
    for (const char c : value)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '=' ||
            c == '<' || c == '>' || c == '!' || c == '*' || c == '?')
            plain = false;
    if (plain)
        return std::string(value);
    std::string quoted = "\"";
    for (const char c : value) {
        // A quote inside is doubled, so a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string BandFilterText(const BandCount& band) {
    // A BAND term would miss the QSOs placed by FREQ, so one such QSO is enough to switch the band
    // to qso_band.
    return Term(band.fromFreq > 0 ? kQsoBandForm : "BAND", band.band);
}

std::string ModeFilterText(const ModeCount& mode) {
    return Term("MODE", mode.mode);
}

std::string SubmodeFilterText(const ModeCount& mode, const SubmodeCount& submode,
                              const LogCountColumns& columns) {
    if (columns.submode < 0)
        return ModeFilterText(mode);
    return ModeFilterText(mode) + " " + Term("SUBMODE", submode.submode);
}

std::string YearFilterText(int year) {
    return DateRange(year, 1, 1, 12, 31);
}

std::string MonthFilterText(int year, int month) {
    return DateRange(year, month, 1, month, DaysInMonth(year, month));
}

std::string DxccFilterText(const AdifEntity& entity, const BandCount* band) {
    const std::string dxcc = "DXCC=" + std::to_string(entity.code);
    return band ? dxcc + " " + BandFilterText(*band) : dxcc;
}

std::vector<FilterForm> CountFilterForms(const CellTable& table) {
    const LogCountColumns columns = FindLogCountColumns(table);
    FilterForm qsoBand;
    qsoBand.name = kQsoBandForm;
    // The form outlives this call, so the lambda holds the columns by value. They are the
    // positions found in `table` now; a table with other columns needs new forms. A refusal fills
    // `error` and returns null.
    qsoBand.make = [columns](FilterOp op, std::string_view value,
                             std::string& error) -> std::shared_ptr<const RowTest> {
        if (op != FilterOp::Equal && op != FilterOp::NotEqual) {
            error = "qso_band only goes with = and !=.";
            return nullptr;
        }
        if (columns.band < 0 && columns.freq < 0) {
            error = "this log has neither a BAND nor a FREQ field.";
            return nullptr;
        }
        return std::make_shared<QsoBandTest>(columns, value, op == FilterOp::Equal);
    };
    return {qsoBand};
}
