// Duplicate QSOs: records that are the same contact logged more than once (a log merged twice,
// a contest log imported into the daily log, one QSO logged by two programs), found as the
// services that take uploads match them:
//
//   the same CALL (without regard to letter case, blanks around it aside),
//   the same band (BAND, or for a record without one the ADIF band its FREQ lies in),
//   the same mode (MODE with SUBMODE; or only the group of the mode, CW, PHONE, DATA, IMAGE),
//   a QSO_DATE + TIME_ON within a window of the first record's (15 minutes either side by
//   default; 0: the same second).
//
// The records of one CALL, band and mode are taken in time order (file order for the same
// time): the first is kept, the ones within the window after it are its duplicates, and the
// next one after the window starts a group of its own. So no two kept records are within the
// window of each other, and a duplicate's first record is the one it names. A duplicate whose
// every field (every column but "Line") equals its first record's is an exact copy.
//
// Records are grouped by a hash of their CALL, band and mode and sorted by time within it:
// nothing is compared pairwise. A record without a CALL, a band (no BAND and no FREQ in a
// band), a MODE, or a QSO_DATE and TIME_ON that read as a date and a time is not compared.
//
// A MODE that ADIF knows as a submode only (USB, FT4, or an import-only mode such as PCW) is
// read as its mode with it as the submode, as a program that writes MODE MFSK SUBMODE FT4
// logs the QSO that another writes as MODE FT4.
//
//   const Duplicates found = FindDuplicates(table, DuplicateRule{});
//   for (const Duplicate& d : found.byRow) ...   // d.row duplicates d.first, d.seconds later
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CellTable;

struct DuplicateRule {
    int windowMinutes = 15;  // how far after the first record a duplicate may be; 0: same time
    bool modeGroup = false;  // compare only the modes' groups (CW, PHONE, DATA, IMAGE)
};

struct Duplicate {
    int row = 0;         // the table row of the duplicate
    int first = 0;       // the table row of the record its group keeps
    int seconds = 0;     // how much later than the first it was made, 0 and up
    bool exact = false;  // every field equal to the first's
};

struct Duplicates {
    std::vector<Duplicate> byRow;  // every duplicate, in row order
    int records = 0;               // the QSO rows looked at
    int notCompared = 0;           // of them, those without what the comparison needs

    // The duplicate in `row`; null when the row is none (a kept record, or one without a
    // duplicate).
    const Duplicate* Of(int row) const;
    // The duplicates group after group, in the order of their first records' rows, each
    // group's in time order (then row order).
    std::vector<Duplicate> InGroupOrder() const;
    // How many records are kept with duplicates.
    int Groups() const;
};

// The columns the comparison reads; -1 for a field the log does not have.
struct DuplicateColumns {
    int call = -1, band = -1, freq = -1, mode = -1, submode = -1, date = -1, time = -1;
    // Whether the log has what a comparison needs: CALL, BAND or FREQ, MODE, QSO_DATE and
    // TIME_ON.
    bool CanCompare() const;
};
DuplicateColumns FindDuplicateColumns(const CellTable& table);

// The duplicates among the QSO rows of `table` (those below its fixed rows), found on pool
// threads; the caller holds read access to the table.
Duplicates FindDuplicates(const CellTable& table, const DuplicateRule& rule);

// What a row is compared by, as views of the table or of the standard's tables (compare them
// without regard to letter case): CALL without the blanks around it; the band (an ADIF band's
// name, "20m", else the BAND text without its blanks); the mode and submode (or with
// modeGroup the group as mode and no submode). `comparable` is false for a row that lacks one
// of them or a date and time, and then `seconds` is 0.
struct DuplicateKey {
    std::string_view call, band, mode, submode;
    long long seconds = 0;  // QSO_DATE + TIME_ON, seconds since 1970-01-01
    bool comparable = false;
};
DuplicateKey DuplicateKeyOf(const CellTable& table, const DuplicateColumns& columns,
                            const DuplicateRule& rule, int row);
// The mode as a report shows it: the submode where there is one, else the mode; upper case.
std::string ShownMode(const DuplicateKey& key);

// How much later a duplicate was made: "same time", "45 seconds later", "3 minutes later",
// "14 minutes 59 seconds later", "1 hour 30 minutes later".
std::string DifferenceText(int seconds);

// The group of a mode (its MODE and SUBMODE as written): "CW", "PHONE", "DATA" or "IMAGE"
// for the modes ADIF knows (a MODE that is really a submode, USB or FT4, by its mode), the
// MODE as it stands for any other.
std::string_view ModeGroupOf(std::string_view mode, std::string_view submode);
