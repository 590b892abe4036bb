/*
 * Turns a dupes condition into a row test that looks up a flag computed beforehand. The form first
 * refuses a wrong operator or value, then a table whose columns cannot be compared, and only then
 * builds the test, whose constructor searches the whole table once.
 */
#include "validate/DuplicateFilter.h"

#include <memory>
#include <vector>

#include "base/AsciiCase.h"
#include "validate/Duplicates.h"

namespace {

class DuplicateTest final : public RowTest {
public:
    DuplicateTest(const CellTable& table, bool duplicates) : m_duplicates(duplicates) {
        m_isDuplicate.resize(static_cast<std::size_t>(table.GetRowCount()));
        for (const Duplicate& d : FindDuplicates(table, DuplicateRule{}).byRow)
            m_isDuplicate[static_cast<std::size_t>(d.row)] = 1;
    }

    bool Holds(const CellTable&, int row) const override {
        // A row beyond the flags, such as one added to the table since, counts as no duplicate: it
        // passes dupes=no and fails dupes=yes.
        const bool duplicate = row >= 0 && static_cast<std::size_t>(row) < m_isDuplicate.size() &&
                               m_isDuplicate[static_cast<std::size_t>(row)];
        return duplicate == m_duplicates;
    }

private:
    std::vector<unsigned char> m_isDuplicate;  // by table row
    bool m_duplicates;                         // the rows that pass are the duplicates
};

}  // namespace

FilterForm DuplicateFilterForm(const CellTable& table) {
    FilterForm form;
    form.name = "dupes";
    form.make = [&table](FilterOp op, std::string_view value,
                         std::string& error) -> std::shared_ptr<const RowTest> {
        const bool yes = EqualFolded(value, "yes"), no = EqualFolded(value, "no");
        if ((op != FilterOp::Equal && op != FilterOp::NotEqual) || (!yes && !no)) {
            error = "dupes only goes with =no, =yes, !=no and !=yes.";
            return nullptr;
        }
        if (!FindDuplicateColumns(table).CanCompare()) {
            error =
                "this log lacks a field the comparison needs: CALL, BAND or FREQ, MODE, QSO_DATE "
                "and TIME_ON.";
            return nullptr;
        }
        // Here exactly one of yes and no holds, so yes alone decides: for !=no it is false ==
        // false, thus true, and the duplicates pass as with =yes.
        return std::make_shared<DuplicateTest>(table, yes == (op == FilterOp::Equal));
    };
    return form;
}
