// The table as TSV: the formatting that works from the cells' references (short texts from
// the reference itself, the rest a vector or word at a time, empty cells as runs of tabs)
// against the plain one, cell by cell through views and AppendEscaped, on random tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "export/TsvWriter.h"
#include "table/CellTable.h"

namespace {

std::string Tsv(const CellTable& table) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&data, &size);
    const bool written = WriteTsv(table, out);
    std::fclose(out);
    std::string text(data, size);
    std::free(data);
    EXPECT_TRUE(written);
    return text;
}

std::string PlainTsv(const CellTable& table) {
    std::string text;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        for (int column = 0; column < table.GetColumnCount(); ++column) {
            if (column > 0) text.push_back('\t');
            AppendEscaped(text, table.GetItemTextView(row, column));
        }
        text.push_back('\n');
    }
    return text;
}

// Texts of every kind a cell holds: empty, short enough to lie in the reference,
// up to a vector and past it, a rare one too long for the arena's blocks; their bytes drawn
// from the escaped ones, other control bytes, bytes above 0x7F and letters.
class RandomTexts {
public:
    explicit RandomTexts(unsigned seed) : m_random(seed) {}

    // A text of a column where `emptyPercent` of the cells are empty.
    std::string Next(unsigned emptyPercent) {
        if (Pick(100) < emptyPercent) return {};
        const unsigned kind = Pick(55) + 45;
        std::size_t length = 0;
        if (kind < 65) length = 1 + Pick(3);
        else if (kind < 97) length = 4 + Pick(30);
        else if (kind < 99) length = 34 + Pick(300);
        else length = Pick(8) == 0 ? 70000 + Pick(100) : 4 + Pick(20);
        // Most texts need no escape, as in a log; the rest have one or more anywhere.
        const bool plain = Pick(3) != 0;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text.push_back(plain ? PlainByte() : AnyByte());
        return text;
    }

private:
    unsigned Pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(m_random); }
    char PlainByte() {
        static const char kBytes[] = "ABCXYZ019az .,/-_~\x7F\x80\xC3\xA9\xFF";
        return kBytes[Pick(sizeof kBytes - 1)];
    }
    char AnyByte() {
        static const char kBytes[] = "\\\t\r\n\x01\x0B\x0C\x0D\x0E\x1F \\\\\\A\xE2\x82\xAC";
        return Pick(4) == 0 ? kBytes[Pick(sizeof kBytes - 1)] : PlainByte();
    }

    std::mt19937 m_random;
};

// A table of `rows` x `columns` random texts, one fixed row; half the columns set cell by
// cell, the others stored through a writer as a load stores them, then the rows shuffled.
std::unique_ptr<CellTable> RandomTable(int rows, int columns, unsigned seed) {
    auto table = std::make_unique<CellTable>();
    table->SetColumnCount(columns);
    table->SetRowCount(rows);
    if (rows > 0) table->SetFixedRowCount(1);
    RandomTexts texts(seed);
    auto writer = table->NewTextWriter();
    // Columns nearly full and nearly empty, as a log's are (its fields are the union of its
    // records'), so that rows have long runs of empty cells.
    static const unsigned kEmptyPercent[] = {0, 5, 45, 90, 99, 100};
    for (int column = 0; column < columns; ++column) {
        const unsigned emptyPercent = kEmptyPercent[(static_cast<unsigned>(column) / 12 + seed) % 6];
        std::vector<CellRef> refs;
        for (int row = 0; row < rows; ++row) {
            const std::string text = texts.Next(emptyPercent);
            if (column % 2)
                EXPECT_TRUE(table->SetItemText(row, column, text));
            else
                refs.push_back(writer->Store(text));
        }
        CellRef* const block[] = {refs.data()};
        if (column % 2 == 0) {
            EXPECT_TRUE(table->SetItemRefs(0, column, rows, 1, block, *writer));
        }
    }
    writer.reset();
    if (rows > 2) {
        std::vector<int> order(static_cast<std::size_t>(rows - 1));
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), std::mt19937(seed));
        EXPECT_TRUE(table->ReorderRows(order));
    }
    return table;
}

}  // namespace

TEST(TsvWriter, WritesWhatThePlainFormattingWritesOnRandomTables) {
    struct Shape {
        int rows, columns;
    };
    // Several blocks of rows (formatted on several threads), rows of more than 64 cells and
    // of exactly 64, one cell, no cells, no rows.
    const Shape shapes[] = {{2500, 70}, {300, 64}, {300, 65}, {500, 1}, {40, 130}, {7, 0}, {0, 5}};
    unsigned seed = 1;
    for (const Shape& shape : shapes) {
        for (int round = 0; round < 3; ++round, ++seed) {
            const auto table = RandomTable(shape.rows, shape.columns, seed);
            const std::string expected = PlainTsv(*table);
            const std::string written = Tsv(*table);
            ASSERT_EQ(written.size(), expected.size()) << shape.rows << "x" << shape.columns << " seed " << seed;
            for (std::size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(written[i], expected[i])
                    << shape.rows << "x" << shape.columns << " seed " << seed << " at " << i << ": "
                    << expected.substr(i < 40 ? 0 : i - 40, 80);
        }
    }
}
