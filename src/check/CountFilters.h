// The filters that show the QSOs behind one number of the counts (check/LogCounts.h): a
// click on a bar, a month or a cell of the DXCC matrix sets one on the main grid, and the
// filter bar shows it, so the user can edit or clear it. Each is written in the filter's own
// language (table/RowFilter.h) and lets through exactly the QSOs the number counts:
//
//   BAND=20M                       a band every QSO of which names it in BAND
//   qso_band=20M                   a band some QSOs of which FREQ placed (QSOs without a BAND
//                                  text); "qso_band=" is the QSOs of no band
//   MODE=SSB  MODE=SSB SUBMODE=USB  a mode, a submode of it ("SUBMODE=": none)
//   QSO_DATE>=20240101 QSO_DATE<=20241231       a year, or a month
//   DXCC=291  DXCC=291 BAND=20M    an entity, on all bands or on one
//
// qso_band is a form of the counting's own, not a field: its test places each QSO as the
// counting does (ReadQsoBand). Whoever parses these filters passes CountFilterForms().
#pragma once

#include <string>
#include <vector>

#include "check/LogCounts.h"
#include "table/RowFilter.h"

std::string BandFilterText(const BandCount& band);
std::string ModeFilterText(const ModeCount& mode);
// Without a SUBMODE field only the mode: every QSO of it has no submode.
std::string SubmodeFilterText(const ModeCount& mode, const SubmodeCount& submode,
                              const LogCountColumns& columns);
std::string YearFilterText(int year);
std::string MonthFilterText(int year, int month);
// An entity on all bands (band null) or on one of the counts' bands.
std::string DxccFilterText(const AdifEntity& entity, const BandCount* band);

// The forms the filters above use beside the log's fields, for `table`'s columns.
std::vector<FilterForm> CountFilterForms(const CellTable& table);

// A value as one term of a filter takes it: as it stands when nothing in it means anything
// to the filter, else in quotes ("" for a quote).
std::string FilterValue(std::string_view value);
