// Why a log could not be loaded, in the words of the usual "PROGRAM: FILE: REASON" line.
#pragma once

#include <string>

#include "adif/AdifReader.h"

// "No such file or directory" and the other texts of the C library for a file that cannot be
// opened (`openError` as CAdifReader::OpenError() gives it), "is a directory", "is not a
// regular file", "is empty", "holds no record", "was stopped"; empty for a loaded log.
std::string LoadFailureReason(LoadOutcome outcome, int openError);
