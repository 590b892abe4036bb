// Exporting rows of a log table as ADI, ADX or CSV: the rows in the order given, the columns
// in the order given, written as a stream (a block of rows at a time, so an export holds little
// beside the table). The table is read as it stands: the caller holds its read access.
//
//  - ADI: a header (ADIF_VER 3.1.6, PROGRAMID, PROGRAMVERSION, CREATED_TIMESTAMP in UTC),
//    then one record a line, "<NAME:LENGTH>value" with the value's length in bytes as the
//    table holds it, then "<EOR>". Empty cells are left out, but for the first record, which
//    names every column (as "<NAME:0>" where it has no value), so that a load of the file
//    makes the same columns in the same order.
//  - ADX: the XML form of ADIF 3.1.6, one RECORD element per row; fields ADIF defines as
//    elements, APP_PROGRAM_FIELD as APP elements, every other field as a USERDEF of the
//    header. Texts that are not UTF-8 read as Windows-1252 (as the grid shows them); a
//    character XML cannot hold (a control character) becomes U+FFFD, and a CR is written as a
//    character reference, so that it survives a parser's line-end handling.
//  - CSV (RFC 4180, UTF-8): the field names, then a line per row; a value with a comma, a
//    quote or a line break is quoted, lines end in CR LF; texts that are not UTF-8 as for ADX.
#pragma once

#include <QDateTime>
#include <cstddef>
#include <string>
#include <vector>

#include "export/ExportColumns.h"
#include "export/ExportFormat.h"

class CellTable;
class IJobProgress;
class QIODevice;

// A user-defined field as the log's header declares it: "<USERDEF2:19:E>SWEATERSIZE,{S,M,L}".
struct UserFieldDeclaration {
    std::string field;       // the name it declares, "SWEATERSIZE"
    char type = 0;           // the tag's type indicator, 'E'; 0 when it has none
    std::string definition;  // the declaration's value as the header holds it
};

// The declarations among a header's fields "USERDEFn" (name, type indicator, value).
struct HeaderFieldText {
    std::string name;
    char type = 0;
    std::string value;
};
std::vector<UserFieldDeclaration> UserFieldDeclarations(const std::vector<HeaderFieldText>& header);

struct ExportRequest {
    ExportFormat format = ExportFormat::Adi;
    std::vector<int> rows;              // rows of the table, in the order they are written
    std::vector<ExportColumn> columns;  // in the order they are written
    QDateTime created;                  // CREATED_TIMESTAMP; not valid: the current time
    // The log's declarations of its user-defined fields: those of the columns written go
    // into the header again (ADI: as USERDEFn, numbered anew; ADX: with their type and values).
    std::vector<UserFieldDeclaration> userFields;
};

enum class ExportStatus {
    Written,
    Stopped,  // the progress asked for a stop
    Failed,   // a write failed
};

struct ExportCounts {
    std::size_t records = 0;
    std::size_t replacedCharacters = 0;  // ADX and CSV: what XML or UTF-8 cannot hold
};

// Writes the export into `out` (open for writing). `progress` hears of the rows written
// and may stop the export.
ExportStatus WriteExport(const CellTable& table, const ExportRequest& request, QIODevice& out,
                         IJobProgress& progress, ExportCounts& counts);

struct ExportFileResult {
    ExportStatus status = ExportStatus::Failed;
    std::string error;  // Failed: why, in words ("Cannot write FILE: the disk is full. ...")
    ExportCounts counts;
};

// Writes the export into the file at `path` through a file beside it that replaces the file
// only once it is complete: a failure or a stop leaves a file that was there as it was.
ExportFileResult ExportToFile(const CellTable& table, const ExportRequest& request,
                              const std::string& path, IJobProgress& progress);
