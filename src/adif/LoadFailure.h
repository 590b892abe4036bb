// Why a log could not be loaded: the REASON of tallyscope-cli's "PROGRAM: FILE: REASON" line,
// and the line under "No valid entries found." in the window's message.
#pragma once

#include <string>

#include "adif/AdifReader.h"

// "No such file or directory" and the other texts of the C library for a file that cannot be
// opened (`openError` as CAdifReader::OpenError() gives it), "Is a directory", "Not a regular
// file", "The file is empty", "No QSO records found", "The load was stopped", and for a table
// too large for the memory (`table` as CAdifReader::Table() gives it) TableTooLargeText();
// empty for a loaded log.
std::string LoadFailureReason(LoadOutcome outcome, int openError, const TableSize& table = {});

// "its table of 20001 rows and 20001 columns would take about 1.5 GB of memory, more than the
// 7.8 GB that a table may take on this computer (half of its memory)", or what else made the
// load not fit: a record too long for its share, memory that ran out although the estimate
// fitted. The limit is named as MemoryLimitForTables() names it.
std::string TableTooLargeText(const TableSize& table);
