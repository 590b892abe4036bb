// The counts of one chart as a JSON document, for `tallyscope-cli stats --by ... --format
// json`: the same numbers as the text form (check/CountsTable.h), with what the text leaves
// to the reader (a mode's total, the sources that confirm each cell, the QSOs that count
// nowhere). Texts of the log are UTF-8, or Windows-1252 when they are not valid UTF-8, as the
// window shows them; a band, mode, submode or month of none is null.
#pragma once

#include <cstdint>
#include <string>

#include "check/CountsTable.h"
#include "check/LogCounts.h"

// Indented, ending in a line feed; confirmed means confirmed by one of `sources`.
std::string CountsJson(const LogCounts& counts, CountBy by, std::uint8_t sources);
