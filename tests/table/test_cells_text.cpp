// The two forms of copied cells (tab-separated text, an HTML table) and the arrangement of
// columns by field name that the settings keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TableRows.h"
#include "table/CellsText.h"
#include "table/ColumnView.h"

namespace {

TEST(CellsText, ValuesAreQuotedForSpreadsheetsAndEscapedForHtml) {
    const struct {
        std::string cell;
        std::string tsv;
        std::string html;
    } cases[] = {
        {"K1ABC", "K1ABC", "K1ABC"},
        {"a\tb", "\"a\tb\"", "a\tb"},
        {"two\r\nlines", "\"two\r\nlines\"", "two<br>lines"},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", "say &quot;hi&quot;"},
        {"<b>&amp;</b>", "<b>&amp;</b>", "&lt;b&gt;&amp;amp;&lt;/b&gt;"},
        {"J\xC3\xBCrgen", "J\xC3\xBCrgen", "J\xC3\xBCrgen"},   // UTF-8 as it stands
        {"J\xFCrgen", "J\xC3\xBCrgen", "J\xC3\xBCrgen"},       // Windows-1252, as shown
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        CellTable table;
        FillTable(table, {{"Line", "NAME", "X"}, {"1", c.cell, "x"}}, 1, 1);
        CellsText text;
        AppendCellRows(table, std::vector<int>{1}.data(), 1, {1, 2}, text);
        EXPECT_EQ(text.tsv, c.tsv + "\tx\n");
        EXPECT_EQ(text.html, "<tr><td>" + c.html + "<td>x</tr>\n");
    }
}

TEST(CellsText, RowsComeInTheOrderAskedWithTheNamesFirstAcrossManyBlocks) {
    CellTable table;
    TextRows rows{{"Line", "CALL", "BAND"}};
    for (int i = 1; i <= 10000; ++i) rows.push_back({std::to_string(i), "C" + std::to_string(i), "20M"});
    FillTable(table, rows, 1, 1);
    std::vector<int> asked;
    for (int row = 10000; row >= 1; row -= 3) asked.push_back(row);
    CellsText text;
    BeginCellsText(text);
    AppendCellNames(table, {2, 1}, text);
    AppendCellRows(table, asked.data(), asked.size(), {2, 1}, text);
    EndCellsText(text);
    std::string expected = "BAND\tCALL\n";
    for (const int row : asked) expected += "20M\tC" + std::to_string(row) + "\n";
    EXPECT_EQ(text.tsv, expected);
    EXPECT_EQ(text.html.find("<tr><th>BAND<th>CALL</tr>"),
              text.html.find("<table") + std::string("<table border=\"1\" cellspacing=\"0\">\n").size());
    EXPECT_NE(text.html.find("<tr><td>20M<td>C1</tr>\n</table>"), std::string::npos);
}

// Field names of the columns a view shows, the fixed first.
std::vector<std::string> Shown(const CellTable& table, const ColumnView& view) {
    std::vector<std::string> names;
    for (int position = 0; position < view.Count(table); ++position)
        names.emplace_back(table.GetItemTextView(0, view.TableColumn(position)));
    return names;
}

TEST(ColumnArrangement, AppliesByNameIgnoringWhatALogLacksAndPutsNewFieldsLast) {
    CellTable table;
    FillTable(table, {{"Line", "CALL", "QSO_DATE", "BAND", "MODE"}, {"1"}}, 1, 1);
    const struct {
        ColumnArrangement stored;
        std::vector<std::string> shown;
    } cases[] = {
        {{}, {"Line", "CALL", "QSO_DATE", "BAND", "MODE"}},
        {{{"band", "CALL"}, {}}, {"Line", "BAND", "CALL", "QSO_DATE", "MODE"}},
        {{{"GRIDSQUARE", "MODE", "Line"}, {"QSO_DATE", "RST_SENT", "Line"}},
         {"Line", "MODE", "CALL", "BAND"}},
    };
    for (const auto& c : cases) {
        const ColumnView view = ArrangeColumns(table, c.stored);
        EXPECT_EQ(Shown(table, view), c.shown);
    }

    // What is kept after a change here: this log's fields in the view's order, then what an
    // earlier log arranged that this one lacks.
    ColumnView view = ArrangeColumns(table, {{"GRIDSQUARE", "MODE"}, {"RST_SENT"}});
    view.Move(table, 3, 1);          // BAND before CALL
    view.SetHidden(table, 2, true);  // QSO_DATE
    view.SetHidden(table, 0, true);  // "Line" stays
    EXPECT_EQ(Shown(table, view), (std::vector<std::string>{"Line", "MODE", "BAND", "CALL"}));
    const ColumnArrangement kept = ArrangementOf(table, view, {{"GRIDSQUARE", "MODE"}, {"RST_SENT"}});
    EXPECT_EQ(kept.order,
              (std::vector<std::string>{"MODE", "BAND", "CALL", "QSO_DATE", "GRIDSQUARE"}));
    EXPECT_EQ(kept.hidden, (std::vector<std::string>{"QSO_DATE", "RST_SENT"}));

    // A view made for another table shows every column of this one.
    CellTable wider;
    FillTable(wider, {{"Line", "CALL", "QSO_DATE", "BAND", "MODE", "NAME"}, {"1"}}, 1, 1);
    EXPECT_FALSE(view.ShowsColumnsOf(wider));
}

}  // namespace
