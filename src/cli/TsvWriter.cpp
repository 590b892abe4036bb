#include "cli/TsvWriter.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/ParallelFor.h"
#include "table/CellTable.h"

namespace {

// Rows formatted by one thread at a time; a million-row table is formatted on several
// threads and written in order.
constexpr int kRowsPerBlock = 16384;

// The escape of each byte that needs one, else null.
const char* EscapeOf(char c) {
    switch (c) {
        case '\\': return "\\\\";
        case '\t': return "\\t";
        case '\r': return "\\r";
        case '\n': return "\\n";
        default: return nullptr;
    }
}

void AppendEscaped(std::string& out, std::string_view text) {
    std::size_t plain = 0;  // start of the bytes not yet written
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Most bytes are printable and above the four that need an escape.
        if (static_cast<unsigned char>(text[i]) > '\\' || (text[i] > '\r' && text[i] != '\\')) continue;
        const char* escape = EscapeOf(text[i]);
        if (!escape) continue;
        out.append(text.substr(plain, i - plain));
        out.append(escape);
        plain = i + 1;
    }
    out.append(text.substr(plain));
}

void FormatRows(const CellTable& table, int firstRow, int endRow, std::string& out) {
    out.clear();
    const int columns = table.GetColumnCount();
    for (int row = firstRow; row < endRow; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0) out.push_back('\t');
            AppendEscaped(out, table.GetItemTextView(row, column));
        }
        out.push_back('\n');
    }
}

}  // namespace

bool WriteTsv(const CellTable& table, std::FILE* out, int firstRow) {
    const int rows = table.GetRowCount();
    const unsigned threads = ParallelThreadLimit();
    std::vector<std::string> blocks(threads);
    for (int first = std::max(firstRow, 0); first < rows;) {
        // Up to one block per thread, then written in order.
        const int blocksNow = static_cast<int>(
            std::min<long long>(threads, (rows - first + kRowsPerBlock - 1) / kRowsPerBlock));
        ParallelFor(static_cast<std::size_t>(blocksNow), [&](std::size_t k, unsigned) {
            const int begin = first + static_cast<int>(k) * kRowsPerBlock;
            FormatRows(table, begin, std::min(rows, begin + kRowsPerBlock), blocks[k]);
        });
        for (int k = 0; k < blocksNow; ++k)
            if (std::fwrite(blocks[k].data(), 1, blocks[k].size(), out) != blocks[k].size()) return false;
        first = std::min(rows, first + blocksNow * kRowsPerBlock);
    }
    return std::fflush(out) == 0;
}
