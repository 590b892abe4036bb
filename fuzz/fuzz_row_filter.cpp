// The filter of rows on a fuzzed filter text and a fuzzed table: a filter either parses or
// says why, never neither; and the rows a parsed filter lets through in blocks, term after
// term (MatchingRows), are those it lets through one row after the other. The first line is
// the filter, the rest the table (FuzzedTable.h), its header picked by the filter's length.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzedTable.h"
#include "table/RowFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\n');
    const std::string_view text = input.substr(0, end);
    const std::string_view rest = end == std::string_view::npos ? "" : input.substr(end + 1);
    const FuzzedTable fuzzed = ReadFuzzedTable(
        rest, static_cast<unsigned>(text.size()) * 37u,
        {"CALL", "BAND", "QSO_DATE", "FREQ", "NAME", "QSL_RDATE", "srx"}, "COMMENT", 64);
    CellTable table;
    FillFuzzedTable(table, fuzzed, 1);

    std::string error;
    std::optional<RowFilter> filter = RowFilter::Parse(text, table, {}, error);
    if (!filter) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::vector<int> oneByOne;
    for (int row = 1; row < table.GetRowCount(); ++row)
        if (filter->Matches(table, row)) oneByOne.push_back(row);
    if (MatchingRows(table, *filter, 1, table.GetRowCount()) != oneByOne) std::abort();
    return 0;
}
