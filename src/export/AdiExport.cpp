// The ADI form of an export.
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/Version.h"
#include "export/ExportSink.h"
#include "table/CellTable.h"

namespace {

// The length in the tag counts the bytes of `value`, and a `type` of 0 leaves the third part out:
// "USERDEF1" with "Rig" and 'S' gives "<USERDEF1:3:S>Rig", without a type "<USERDEF1:3>Rig".
void AppendHeaderField(std::string& out, std::string_view name, std::string_view value,
                       char type = 0) {
    out += "<";
    out += name;
    out += ":" + std::to_string(value.size());
    if (type) out += std::string(":") + type;
    out += ">";
    out += value;
    out += "\n";
}

// Returns the position just after the copied text, so that calls chain. It checks no bounds: the
// caller must have reserved the room.
char* Put(char* at, std::string_view text) {
    if (!text.empty()) std::memcpy(at, text.data(), text.size());  // an empty cell's data is null
    return at + text.size();
}

}  // namespace

ExportStatus WriteAdi(const CellTable& table, const ExportRequest& request, ExportSink& sink) {
    std::string header = "ADIF export by Tallyscope\n";
    AppendHeaderField(header, "ADIF_VER", kExportAdifVersion);
    AppendHeaderField(header, "PROGRAMID", kExportProgramId);
    AppendHeaderField(header, "PROGRAMVERSION", kTallyscopeVersion);
    AppendHeaderField(header, "CREATED_TIMESTAMP", CreatedTimestamp(request));
    // Counts only the columns that have a declaration, so the USERDEF numbers run from 1 without
    // gaps, whatever numbers the log gave them.
    int userField = 0;
    for (const ExportColumn& column : request.columns)
        if (const UserFieldDeclaration* declared = FindDeclaration(request, column.name))
            AppendHeaderField(header, "USERDEF" + std::to_string(++userField), declared->definition,
                              declared->type);
    header += "<EOH>\n";
    if (!sink.Write(header)) return sink.Status();

    std::vector<std::string> tags;  // "<NAME:" of each column
    std::vector<CellTable::ColumnTexts> columns;
    for (const ExportColumn& column : request.columns) {
        tags.push_back("<" + column.name + ":");
        columns.push_back(table.GetColumnTexts(column.column));
    }
    constexpr std::string_view kEndOfRecord = "<EOR>\n";
    // Enough for the largest 64-bit size, 18446744073709551615, so to_chars below cannot run out
    // of room and its error code needs no check.
    constexpr std::size_t kLengthDigits = 20;
    return WriteRowBlocks(request, sink, [&](std::size_t first, std::size_t end, TextBuffer& out) {
        // Local to the call because blocks run on a pool; `tags` and `columns` are shared and only
        // read.
        std::vector<std::string_view> values(columns.size());
        std::size_t used = 0;
        for (std::size_t i = first; i < end; ++i) {
            const int row = request.rows[i];
            std::size_t worst = kEndOfRecord.size();
            for (std::size_t c = 0; c < columns.size(); ++c) {
                values[c] = columns[c][row];
                // The 2 is for the '>' and the space after the value. "<BAND:" with "20M" reserves
                // 6 + 20 + 3 + 2 = 31 bytes and writes 12, "<BAND:3>20M ".
                worst += tags[c].size() + kLengthDigits + values[c].size() + 2;
            }
            out.Reserve(used, worst);
            // Taken again for each record, after Reserve, while `used` stays an offset: a pointer
            // kept from the record before would dangle if the buffer moved.
            char* at = out.Data() + used;
            // The first record names every column, so that a load keeps their order.
            const bool nameAll = i == 0;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const std::string_view value = values[c];
                // In the first record an empty cell still goes out, with length 0, as "<NAME:0> ".
                if (value.empty() && !nameAll) continue;
                at = Put(at, tags[c]);
                at = std::to_chars(at, at + kLengthDigits, value.size()).ptr;
                *at++ = '>';
                at = Put(at, value);
                *at++ = ' ';
            }
            at = Put(at, kEndOfRecord);
            used = static_cast<std::size_t>(at - out.Data());
        }
        return used;
    });
}
