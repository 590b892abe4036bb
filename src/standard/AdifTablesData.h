// The generated tables (AdifTablesData.cpp, scripts/generate-adif-tables.py) as the lookups of
// AdifTables.cpp reach them.
#pragma once

#include <cstddef>

#include "standard/AdifTables.h"

namespace adif_tables {

extern const std::string_view kVersion;
extern const std::string_view kReleased;
// In AdifType order, from AwardList on.
extern const AdifDataType kDataTypes[];
extern const AdifEnumeration kEnumerations[];  // by name
extern const std::size_t kEnumerationCount;
extern const AdifField kFields[];  // by name
extern const std::size_t kFieldCount;
extern const AdifBand kBands[];  // in frequency order
extern const std::size_t kBandCount;
extern const AdifEntity kEntities[];  // in code order
extern const std::size_t kEntityCount;

}  // namespace adif_tables
