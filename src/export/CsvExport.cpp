// The CSV form of an export (RFC 4180, UTF-8).
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/DisplayText.h"
#include "export/ExportSink.h"
#include "table/CellTable.h"

namespace {

// The worst case of a field: every byte a quote, doubled, between quotes, and the separator.
std::size_t WorstLength(std::string_view value) { return 2 * value.size() + 3; }

// Writes `value` as a field at `at`, quoted when it holds a comma, a quote or a line break.
char* PutField(char* at, std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        if (!value.empty()) std::memcpy(at, value.data(), value.size());  // may be null when empty
        return at + value.size();
    }
    *at++ = '"';
    for (const char c : value) {
        if (c == '"') *at++ = '"';
        *at++ = c;
    }
    *at++ = '"';
    return at;
}

// The value as UTF-8: as it is when it is UTF-8, otherwise read as the grid reads it.
std::string_view AsUtf8(std::string_view value, std::string& converted) {
    if (IsValidUtf8(value)) return value;
    converted = TextFromBytes(value).toUtf8().toStdString();
    return converted;
}

std::size_t PutLine(const std::vector<std::string_view>& values, std::size_t used, TextBuffer& out,
                    std::vector<std::string>& converted) {
    std::size_t worst = 2;
    std::vector<std::string_view> fields(values.size());
    for (std::size_t c = 0; c < values.size(); ++c) {
        fields[c] = AsUtf8(values[c], converted[c]);
        worst += WorstLength(fields[c]);
    }
    out.Reserve(used, worst);
    char* at = out.Data() + used;
    for (std::size_t c = 0; c < fields.size(); ++c) {
        if (c > 0) *at++ = ',';
        at = PutField(at, fields[c]);
    }
    *at++ = '\r';
    *at++ = '\n';
    return static_cast<std::size_t>(at - out.Data());
}

}  // namespace

ExportStatus WriteCsv(const CellTable& table, const ExportRequest& request, ExportSink& sink) {
    std::vector<std::string_view> names;
    std::vector<CellTable::ColumnTexts> columns;
    for (const ExportColumn& column : request.columns) {
        names.push_back(column.name);
        columns.push_back(table.GetColumnTexts(column.column));
    }
    std::vector<std::string> converted(columns.size());
    TextBuffer header;
    const std::size_t headerLength = PutLine(names, 0, header, converted);
    if (!sink.Write(header.Data(), headerLength)) return sink.Status();

    return WriteRowBlocks(request, sink, [&](std::size_t first, std::size_t end, TextBuffer& out) {
        std::vector<std::string_view> values(columns.size());
        std::vector<std::string> mine(columns.size());
        std::size_t used = 0;
        for (std::size_t i = first; i < end; ++i) {
            for (std::size_t c = 0; c < columns.size(); ++c) values[c] = columns[c][request.rows[i]];
            used = PutLine(values, used, out, mine);
        }
        return used;
    });
}
