// The counts of one chart as a table of texts: what `tallyscope-cli stats --by` prints (one
// line a row, cells joined by a tab) and what the Charts window copies of the DXCC matrix.
//
//   band   band, QSOs                 in the counts' order; the empty band: no band
//   mode   mode, submode, QSOs        each (mode, submode) pair, the modes most QSOs first
//   year   year, QSOs                 every year from the first QSO to the last; then
//   month  YYYY-MM, QSOs              the empty key and the QSOs without a date, if any
//   dxcc   a header row: DXCC, ENTITY, DELETED, the bands worked, ALL; a row per entity:
//          its code, its name, Y for a deleted one, W or C per band and on all; then the
//          rows WORKED, CONFIRMED, DELETED WORKED and DELETED CONFIRMED with the entities per
//          band and on all
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/LogCounts.h"

enum class CountBy { Band, Mode, Year, Month, Dxcc };

// "band", "mode", "year", "month", "dxcc".
std::string_view CountByName(CountBy by);
std::optional<CountBy> CountByFromName(std::string_view name);
// Every kind, in the order above.
std::vector<CountBy> EveryCountBy();

// The fields the chart counts by that the log lacks ("MODE", "BAND or FREQ"); empty when
// it has them.
std::string MissingCountFields(const LogCountColumns& columns, CountBy by);

using CountsRows = std::vector<std::vector<std::string>>;

// The rows above; confirmed means confirmed by one of `sources`.
CountsRows CountsTable(const LogCounts& counts, CountBy by, std::uint8_t sources);

// The text of a DXCC matrix cell: "C", "W" or empty.
std::string DxccCellText(const DxccCell& cell, std::uint8_t sources);
// "2023-05".
std::string MonthText(int year, int month);
