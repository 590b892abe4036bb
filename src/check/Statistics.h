// The statistics of a loaded log: its QSOs and distinct DXCC entities per band, and its
// distinct callsigns. Counted from the log table without a screen; the window's statistics
// job and `tallyscope-cli stats` both run this code, and both show the band table that
// FillBandTable makes of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CellStore;
class CellTable;
class IJobProgress;

// DXCC entity codes 1 to kEntityCodes - 1 are counted.
constexpr int kEntityCodes = 600;

// One per distinct band text.
struct BandTally {
    std::string band;  // whole, whatever its length
    std::int32_t qsos = 0;
    // QSOs per entity code; empty until the first entity counts on this band, then
    // kEntityCodes entries (entry 0 stays 0).
    std::vector<std::int32_t> entities;

    // How many entities have at least one QSO on this band.
    int CountedEntities() const;
};

struct LogStatistics {
    int qsos = 0;  // the log's QSOs, also when the counting stopped early
    int uniqueCallsigns = 0;
    std::vector<BandTally> bands;  // in the order the bands first occur
};

// The columns the counting reads, -1 for a field the log lacks: the last column whose header,
// trimmed, is exactly the field's name, among the columns after the fixed ones.
struct StatisticsColumns {
    int call = -1;
    int dxcc = -1;
    int band = -1;
    int freq = -1;
    int mode = -1;  // required, although its cells are never read

    // CALL, MODE, and FREQ or BAND.
    bool AreEnough() const { return call >= 0 && mode >= 0 && (freq >= 0 || band >= 0); }
};

StatisticsColumns FindStatisticsColumns(const CellTable& table);

// Counts every QSO row of the table, telling `progress` the percentage done (with the label
// "Collecting QSOs ..." on its first report) and asking it before each row whether to stop.
// A row's band is its BAND text in upper case (not trimmed), or without a BAND column the
// band of its FREQ text in the band plan, the empty text when it has none. Its entity counts
// when its DXCC text reads (as atoi) as a code of 1 to 599. Callsigns count as distinct by
// their exact bytes; an empty one does not count. Nothing when the columns are not enough
// (FindStatisticsColumns): "Not enough data for calculation.".
//
// The rows are read in blocks on several threads, each block under a read lock of its own;
// the reports go out from the calling thread, which holds no lock, so a job's progress may
// wait for the GUI thread. The result is that of one row after the other.
std::optional<LogStatistics> CountStatistics(const CellStore& cells, IJobProgress& progress);

// Makes `table` the band table: 3 columns, no fixed column, the fixed header row "BAND",
// "QSOs", "DXCC", then one row per tally with its band, its QSOs and its counted entities
// (empty when none), the rows sorted by band with the grid's text comparison.
void FillBandTable(CellTable& table, const std::vector<BandTally>& bands);
