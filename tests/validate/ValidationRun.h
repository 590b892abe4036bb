// Validating small logs in tests: a log table made of records (field name, value), validated,
// its findings as lines "LINE FIELD rule: message".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "adif/AdifHeader.h"
#include "base/JobProgress.h"
#include "support/TableRows.h"
#include "table/CellStore.h"
#include "validate/Validator.h"

using Record = std::vector<std::pair<std::string, std::string>>;

// A log table as the reader makes it: a column per field name in order of first occurrence,
// the fixed "Line" column and header row.
inline void FillLog(CellTable& table, const std::vector<Record>& records) {
    std::vector<std::string> names;
    for (const Record& record : records)
        for (const auto& field : record)
            if (std::find(names.begin(), names.end(), field.first) == names.end()) names.push_back(field.first);
    TextRows rows{{"Line"}};
    rows[0].insert(rows[0].end(), names.begin(), names.end());
    for (std::size_t r = 0; r < records.size(); ++r) {
        std::vector<std::string> row(names.size() + 1);
        row[0] = std::to_string(r + 1);
        for (const auto& [name, value] : records[r])
            row[static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin()) + 1] = value;
        rows.push_back(row);
    }
    FillTable(table, rows, 1, 1);
}

inline AdifHeader HeaderOf(const std::vector<AdifHeaderField>& fields) { return {!fields.empty(), fields}; }

// Every finding of a run, as "LINE FIELD rule: message".
inline std::vector<std::string> FindingLines(CellStore& grid, const AdifHeader& header = {}, const ReadNotes& notes = {}) {
    Validator validator(header, notes);
    NoJobProgress progress;
    std::vector<std::string> lines;
    validator.Run(grid, progress, [&](const CellTable& table, const std::vector<Finding>& findings) {
        for (const Finding& f : findings)
            lines.push_back((f.row > 0 ? table.GetItemText(f.row, 0) : "0") + " " + std::string(validator.Field(table, f)) +
                            " " + std::string(f.rule->id) + ": " + validator.Describe(table, f));
    });
    return lines;
}

inline std::vector<std::string> FindingLines(const std::vector<Record>& records, const AdifHeader& header = {}) {
    CellStore grid;
    FillLog(*grid.Write(), records);
    return FindingLines(grid, header);
}
