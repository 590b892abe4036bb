/*
 * Formats table cells as tab-separated text and as an HTML table, both built side by side from one
 * reading of each cell. A caller opens the HTML with BeginCellsText, appends the names and then
 * the rows in one or more batches, and closes it with EndCellsText. Each step appends to the same
 * CellsText, so the order of calls is the order of the output. Names and rows share AppendRow,
 * which converts a cell to UTF-8 once and hands it to both writers.
 */
#include "table/CellsText.h"

#include <algorithm>

#include "base/DisplayText.h"
#include "base/ParallelFor.h"
#include "table/CellTable.h"

namespace {

constexpr std::size_t kRowsPerBlock = 4096;

bool IsAsciiText(std::string_view bytes) {
    // The cast matters where char is signed: byte 0xE9 would be negative there and count as below
    // 0x80.
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The cell as UTF-8; `buffer` holds a converted text.
std::string_view Utf8Of(std::string_view cell, std::string& buffer) {
    // The result views either the cell itself or `buffer`, so it must be used up before the next
    // call with the same buffer.
    if (IsAsciiText(cell) || IsValidUtf8(cell)) return cell;
    buffer = TextFromBytes(cell).toStdString();
    return buffer;
}

void AppendTsvValue(std::string_view value, std::string& out) {
    if (value.find_first_of("\t\n\r\"") == std::string_view::npos) {
        out.append(value);
        return;
    }
    out.push_back('"');
    for (const char c : value) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void AppendHtmlValue(std::string_view value, std::string& out) {
    for (const char c : value) {
        switch (c) {
            case '&': out.append("&amp;"); break;
            case '<': out.append("&lt;"); break;
            case '>': out.append("&gt;"); break;
            case '"': out.append("&quot;"); break;
            case '\n': out.append("<br>"); break;
            // A CR LF pair gives one line break, made by its LF.
            case '\r': break;
            default: out.push_back(c);
        }
    }
}

// One row: `cell` gives the texts of the columns in order, `htmlCell` opens each cell.
template <class CellOf>
void AppendRow(std::size_t columns, const CellOf& cell, const char* htmlCell, CellsText& text,
               std::string& buffer) {
    text.html.append("<tr>");
    for (std::size_t c = 0; c < columns; ++c) {
        const std::string_view value = Utf8Of(cell(c), buffer);
        if (c > 0) text.tsv.push_back('\t');
        AppendTsvValue(value, text.tsv);
        text.html.append(htmlCell);
        AppendHtmlValue(value, text.html);
    }
    text.html.append("</tr>\n");
    text.tsv.push_back('\n');
}

}  // namespace

void BeginCellsText(CellsText& text) {
    text.html.append(
        "<html><head><meta charset=\"utf-8\"></head><body>\n<table border=\"1\" "
        "cellspacing=\"0\">\n");
}

void AppendCellNames(const CellTable& table, const std::vector<int>& columns, CellsText& text) {
    std::string buffer;
    AppendRow(
        columns.size(), [&](std::size_t c) { return table.GetItemTextView(0, columns[c]); },
        "<th>", text, buffer);
}

void AppendCellRows(const CellTable& table, const int* rows, std::size_t count,
                    const std::vector<int>& columns, CellsText& text) {
    if (count == 0) return;
    // Rounded up: 5000 rows make (5000 + 4095) / 4096 = 2 blocks, rows 0 to 4095 and 4096 to 4999.
    const std::size_t blocks = (count + kRowsPerBlock - 1) / kRowsPerBlock;
    // Each block fills its own part and the parts are joined by block number, so the output
    // follows `rows` whichever thread finishes first.
    std::vector<CellsText> parts(blocks);
    // One conversion buffer per worker, since a converted text must stay intact until both writers
    // have taken it.
    std::vector<std::string> buffers(ParallelThreadCount(blocks));
    ParallelFor(blocks, [&](std::size_t block, unsigned worker) {
        const std::size_t begin = block * kRowsPerBlock;
        const std::size_t end = std::min(count, begin + kRowsPerBlock);
        CellsText& part = parts[block];
        for (std::size_t i = begin; i < end; ++i) {
            const int row = rows[i];
            AppendRow(
                columns.size(),
                [&](std::size_t c) { return table.GetItemTextView(row, columns[c]); }, "<td>",
                part, buffers[worker]);
        }
    });
    std::size_t tsv = 0, html = 0;
    for (const CellsText& part : parts) tsv += part.tsv.size(), html += part.html.size();
    text.tsv.reserve(text.tsv.size() + tsv);
    text.html.reserve(text.html.size() + html);
    for (const CellsText& part : parts) {
        text.tsv.append(part.tsv);
        text.html.append(part.html);
    }
}

void EndCellsText(CellsText& text) { text.html.append("</table>\n</body></html>\n"); }
