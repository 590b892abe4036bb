// What the Charts window shows of a loaded log, and what `tallyscope-cli stats --by` prints:
// the QSOs per band, per mode (each with its submodes), per year and per month, and the DXCC
// entities worked and confirmed per band. Counted from the log table without a screen, in
// blocks of rows on the pool, so the window and the command-line tool give the same numbers.
//
// How a QSO is counted (the fields are found as the filter finds them: by name, in any case):
//   band      its BAND text when it has one: an ADIF band in any letter case is that band
//             ("20m" and "20M" are 20M); any other text is a band of its own, in upper case,
//             so that a misspelt band shows as such. A QSO without a BAND text is placed by
//             its FREQ (MHz) in the ADIF band whose edges hold it; in none when FREQ is empty
//             or lies outside every band.
//   mode      its MODE text in upper case, and under it its SUBMODE text in upper case (the
//             empty text when it has none).
//   date      the year and month of its QSO_DATE when that is a valid date (YYYYMMDD) of
//             1930 or later, as ADIF dates are; none otherwise.
//   entity    its DXCC text when that is the code of a DXCC entity of the ADIF tables,
//             written as the tables write it (digits, no leading zero or blank); none
//             otherwise. A QSO without an entity counts for no entity: nothing is guessed
//             from the callsign.
//   confirmed the sources whose field is Y (yes) or V (verified, the older form), in either
//             case: QSL_RCVD (a card), LOTW_QSL_RCVD, EQSL_QSL_RCVD.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standard/AdifTables.h"

class CellStore;
class CellTable;
class IJobProgress;

// The sources that confirm a QSO, as bits.
enum ConfirmationSource : std::uint8_t {
    kConfirmedByCard = 1,  // QSL_RCVD
    kConfirmedByLotw = 2,  // LOTW_QSL_RCVD
    kConfirmedByEqsl = 4,  // EQSL_QSL_RCVD
};
constexpr std::uint8_t kEverySource = kConfirmedByCard | kConfirmedByLotw | kConfirmedByEqsl;

// Whether a QSL_RCVD, LOTW_QSL_RCVD or EQSL_QSL_RCVD text confirms the QSO.
bool IsConfirmationText(std::string_view text);

// The columns the counting reads, -1 for a field the log lacks: the first column after the
// fixed ones whose header is the field's name in any letter case.
struct LogCountColumns {
    int band = -1;
    int freq = -1;
    int mode = -1;
    int submode = -1;
    int date = -1;  // QSO_DATE
    int dxcc = -1;
    int qslRcvd = -1;
    int lotwQslRcvd = -1;
    int eqslQslRcvd = -1;
};

LogCountColumns FindLogCountColumns(const CellTable& table);

// The band of one QSO from its BAND and FREQ texts (empty for a field the log lacks).
struct QsoBand {
    const AdifBand* adif = nullptr;  // null for a BAND text that is no band, and for none
    std::string_view text;           // that BAND text as it stands; empty otherwise
    bool fromFreq = false;           // the QSO has no BAND text: FREQ placed it
};
QsoBand ReadQsoBand(std::string_view bandText, std::string_view freqText);
// The name a band is shown and filtered by: the ADIF band's or the text, in upper case; empty
// for none.
std::string QsoBandName(const QsoBand& band);

// The DXCC entity a DXCC text names; null for none.
const AdifEntity* ReadQsoEntity(std::string_view dxccText);

struct BandCount {
    std::string band;                // upper case, "20M"; empty for the QSOs of no band
    const AdifBand* adif = nullptr;  // null for a text that is no ADIF band, and for none
    int qsos = 0;
    int fromFreq = 0;  // of them, the QSOs without a BAND text (placed by FREQ)
};

struct SubmodeCount {
    std::string submode;  // upper case; empty for the QSOs without one
    int qsos = 0;
};

struct ModeCount {
    std::string mode;  // upper case; empty for the QSOs without one
    int qsos = 0;
    std::vector<SubmodeCount> submodes;  // most QSOs first, those without a submode last
};

// A year (month 0) or a month (1 to 12) and its QSOs.
struct PeriodCount {
    int year = 0;
    int month = 0;
    int qsos = 0;
};

// The QSOs of one entity on one band (or on all), and the sources that confirm any of them.
struct DxccCell {
    int qsos = 0;
    std::uint8_t confirmedBy = 0;  // ConfirmationSource bits

    bool IsWorked() const { return qsos > 0; }
    // Confirmed when one of its QSOs is confirmed by one of `sources`.
    bool IsConfirmed(std::uint8_t sources) const { return (confirmedBy & sources) != 0; }
};

struct DxccRow {
    const AdifEntity* entity = nullptr;
    DxccCell all;                // on every band, also on no ADIF band
    std::vector<DxccCell> bands; // one per DxccMatrix::bands
};

struct DxccMatrix {
    // The ADIF bands on which some entity was worked, in frequency order.
    std::vector<const AdifBand*> bands;
    std::vector<DxccRow> rows;  // the entities worked, by code
    int qsosWithoutEntity = 0;
    // QSOs with an entity on no ADIF band (a band text of no band, or none): in `all` only.
    int qsosOffBand = 0;
};

// Entities counted apart: current and deleted ones, worked and confirmed.
struct DxccTally {
    int worked = 0;
    int confirmed = 0;
    int deletedWorked = 0;
    int deletedConfirmed = 0;
};

struct DxccTotals {
    std::vector<DxccTally> bands;  // one per DxccMatrix::bands
    DxccTally all;
};

// The entities per band and on all bands, confirmed by any of `sources`.
DxccTotals TotalDxcc(const DxccMatrix& matrix, std::uint8_t sources);

struct LogCounts {
    int qsos = 0;
    LogCountColumns columns;
    // ADIF bands in frequency order, then the texts of no band in byte order, then the QSOs
    // of no band. Empty without a BAND and a FREQ field.
    std::vector<BandCount> bands;
    // Most QSOs first (equal ones by name). Empty without a MODE field.
    std::vector<ModeCount> modes;
    // Every year and every month from the first QSO to the last, those without a QSO
    // included. Empty without a QSO_DATE field.
    std::vector<PeriodCount> years;
    std::vector<PeriodCount> months;
    int qsosWithoutDate = 0;
    DxccMatrix dxcc;  // without a DXCC field: no rows
};

// Counts every QSO row of the table, telling `progress` the percentage done (with the label
// "Counting QSOs ..." on its first report) and asking it before each row whether to stop;
// nothing when it stopped. The rows are read in blocks on the pool, each under a read lock
// of its own, while the calling thread, which holds none, reports.
std::optional<LogCounts> CountLog(const CellStore& cells, IJobProgress& progress);
