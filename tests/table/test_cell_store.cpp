// The cell store: shape rules, invalid cells, colours, sort-state resets, row order, the lock
// with its change notifications, and a thread that would wait for itself or for the thread
// whose parallel loop it runs items of.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/ParallelFor.h"
#include "table/CellStore.h"
#include "support/TableRows.h"

namespace {

// A 4 x 3 table whose cell (r, c) holds "r.c".
CellTable Filled(int rows, int columns) {
    CellTable t;
    t.SetColumnCount(columns);
    t.SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) t.SetItemText(r, c, std::to_string(r) + "." + std::to_string(c));
    return t;
}

TEST(CellTable, InvalidCellsReadEmptyAndRefuseWrites) {
    CellTable t = Filled(3, 2);
    for (auto [r, c] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {3, 0}, {0, 2}}) {
        EXPECT_EQ(t.GetItemText(r, c), "") << r << "," << c;
        EXPECT_FALSE(t.SetItemText(r, c, "x"));
        EXPECT_FALSE(t.SetItemBkColour(r, c, 0x123456));
        EXPECT_EQ(t.GetItemBkColour(r, c), CLR_NO_COLOUR);
    }
    EXPECT_EQ(ColumnOf(t, 1), (std::vector<std::string>{"0.1", "1.1", "2.1"}));
}

TEST(CellTable, FixedCountsFollowTheShape) {
    CellTable t;
    EXPECT_TRUE(t.SetFixedRowCount(1));  // grows the grid to hold the fixed row
    EXPECT_EQ(t.GetRowCount(), 1);
    t.SetColumnCount(3);
    t.SetFixedColumnCount(2);
    t.SetRowCount(5);
    EXPECT_TRUE(t.IsCellFixed(0, 2));
    EXPECT_TRUE(t.IsCellFixed(3, 1));
    EXPECT_FALSE(t.IsCellFixed(3, 2));
    t.SetColumnCount(1);  // fewer columns than fixed ones
    EXPECT_EQ(t.GetFixedColumnCount(), 1);
    t.SetRowCount(0);
    EXPECT_EQ(t.GetFixedRowCount(), 0);
    EXPECT_FALSE(t.SetRowCount(-1));
}

TEST(CellTable, DeleteNonFixedRowsKeepsTheHeader) {
    CellTable t = Filled(5, 3);
    t.SetFixedRowCount(1);
    t.SetItemBkColour(2, 1, 0x00FF00);
    ASSERT_TRUE(t.DeleteNonFixedRows());
    EXPECT_EQ(t.GetRowCount(), 1);
    EXPECT_EQ(t.GetItemText(0, 2), "0.2");
    t.SetRowCount(3);  // new rows are empty and without colours
    EXPECT_EQ(t.GetItemText(2, 1), "");
    EXPECT_EQ(t.GetItemBkColour(2, 1), CLR_NO_COLOUR);
}

TEST(CellTable, InsertColumnShiftsCellsAndColours) {
    CellTable t = Filled(3, 2);
    t.SetItemBkColour(1, 0, 0x0000FF);
    EXPECT_EQ(t.InsertColumn("Line", DT_SINGLELINE | DT_VCENTER, 0), 0);
    EXPECT_EQ(t.GetColumnCount(), 3);
    EXPECT_EQ(ColumnOf(t, 0), (std::vector<std::string>{"Line", "", ""}));
    EXPECT_EQ(ColumnOf(t, 1), (std::vector<std::string>{"0.0", "1.0", "2.0"}));
    EXPECT_EQ(t.GetItemBkColour(1, 1), 0x0000FFu);
    EXPECT_EQ(t.GetItemBkColour(1, 0), CLR_NO_COLOUR);
    EXPECT_EQ(t.GetColumnFormat(0), static_cast<std::uint32_t>(DT_SINGLELINE | DT_VCENTER));
    EXPECT_EQ(t.InsertColumn("End", 0, 99), 3);
}

TEST(CellTable, AppendingARowToAGridWithoutColumnsGivesItOne) {
    CellTable t;
    EXPECT_EQ(t.InsertRow("", -1), 0);
    EXPECT_EQ(t.GetColumnCount(), 1);
    EXPECT_EQ(t.InsertRow("x", -1), 1);
    EXPECT_EQ(t.GetItemText(1, 0), "x");
}

TEST(CellTable, OwnColoursStayUntilSetAgain) {
    CellTable t = Filled(2, 2);
    EXPECT_EQ(t.GetItemFgColour(1, 1), CLR_NO_COLOUR);
    t.SetItemBkColour(1, 1, 0x102030);
    t.SetDefaultCellBackColour(DefaultCellKind::Normal, 0x405060);
    EXPECT_EQ(t.GetItemBkColour(1, 1), 0x102030u);
    EXPECT_EQ(t.GetDefaultCellFor(1, 1).backColour, 0x405060u);
    t.SetItemBkColour(1, 1, CLR_NO_COLOUR);
    EXPECT_EQ(t.GetItemBkColour(1, 1), CLR_NO_COLOUR);
}

TEST(CellTable, DefaultCellForEachKindOfCell) {
    CellTable t = Filled(3, 3);
    t.SetFixedRowCount(1);
    t.SetFixedColumnCount(1);
    EXPECT_EQ(&t.GetDefaultCellFor(0, 0), &t.GetDefaultCell(DefaultCellKind::FixedBoth));
    EXPECT_EQ(&t.GetDefaultCellFor(0, 1), &t.GetDefaultCell(DefaultCellKind::FixedRow));
    EXPECT_EQ(&t.GetDefaultCellFor(1, 0), &t.GetDefaultCell(DefaultCellKind::FixedColumn));
    EXPECT_EQ(&t.GetDefaultCellFor(1, 1), &t.GetDefaultCell(DefaultCellKind::Normal));
}

TEST(CellTable, SortColumnResets) {
    struct Case {
        const char* what;
        void (*change)(CellTable&);
        bool resets;
    };
    const Case cases[] = {
        {"row count", [](CellTable& t) { t.SetRowCount(4); }, true},
        {"column count", [](CellTable& t) { t.SetColumnCount(3); }, true},
        {"delete all", [](CellTable& t) { t.DeleteAllItems(); }, true},
        {"delete rows", [](CellTable& t) { t.DeleteNonFixedRows(); }, true},
        {"text in sort column", [](CellTable& t) { t.SetItemText(2, 1, "x"); }, true},
        {"text elsewhere", [](CellTable& t) { t.SetItemText(2, 0, "x"); }, false},
        {"colour in sort column", [](CellTable& t) { t.SetItemBkColour(2, 1, 0); }, false},
    };
    for (const Case& c : cases) {
        CellTable t = Filled(4, 3);
        t.SetSortColumn(1);
        t.SetSortAscending(false);
        c.change(t);
        EXPECT_EQ(t.GetSortColumn(), c.resets ? -1 : 1) << c.what;
        EXPECT_FALSE(t.GetSortAscending()) << c.what << ": the direction is never reset";
    }
}

TEST(CellTable, ReorderRowsMovesWholeRowsBelowTheFixedOnes) {
    CellTable t = Filled(4, 2);
    t.SetFixedRowCount(1);
    t.SetItemBkColour(3, 1, 0xABCDEF);
    t.SetRowHeight(3, 33);
    ASSERT_TRUE(t.ReorderRows({3, 1, 2}));
    EXPECT_EQ(ColumnOf(t, 0), (std::vector<std::string>{"0.0", "3.0", "1.0", "2.0"}));
    EXPECT_EQ(t.GetItemBkColour(1, 1), 0xABCDEFu);
    EXPECT_EQ(t.GetRowHeight(1), 33);
    // Not a permutation of rows 1..3: refused, nothing moves.
    EXPECT_FALSE(t.ReorderRows({1, 1, 2}));
    EXPECT_FALSE(t.ReorderRows({0, 1, 2}));
    EXPECT_FALSE(t.ReorderRows({1, 2}));
    EXPECT_EQ(ColumnOf(t, 1), (std::vector<std::string>{"0.1", "3.1", "1.1", "2.1"}));
    // Shrinking a reordered table keeps the rows shown first.
    t.SetRowCount(3);
    EXPECT_EQ(ColumnOf(t, 0), (std::vector<std::string>{"0.0", "3.0", "1.0"}));
    EXPECT_EQ(t.GetItemBkColour(1, 1), 0xABCDEFu);
}

// Blocks of back colours read and set as cell by cell, in display order after a sort;
// blocks outside the table are refused whole.
TEST(CellTable, ColourBlocksWorkAsCellByCell) {
    CellTable t = Filled(5, 3);
    t.SetFixedRowCount(1);
    ASSERT_TRUE(t.ReorderRows({4, 3, 2, 1}));
    t.SetItemBkColour(2, 1, 0x111111);
    t.SetItemFgColour(3, 2, 0x999999);
    std::vector<COLORREF> read(12, 0);
    ASSERT_TRUE(t.GetItemBkColours(1, 0, 4, 3, read.data()));
    for (int r = 1; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(read[static_cast<std::size_t>((r - 1) * 3 + c)], t.GetItemBkColour(r, c));
    EXPECT_EQ(read[4], 0x111111u);

    const COLORREF block[] = {0xA, 0xB, 0xC, 0xD};
    ASSERT_TRUE(t.SetItemBkColours(2, 1, 2, 2, block));
    EXPECT_EQ(t.GetItemBkColour(2, 1), 0xAu);
    EXPECT_EQ(t.GetItemBkColour(2, 2), 0xBu);
    EXPECT_EQ(t.GetItemBkColour(3, 1), 0xCu);
    EXPECT_EQ(t.GetItemBkColour(3, 2), 0xDu);
    for (auto [r, c] : std::vector<std::pair<int, int>>{{1, 1}, {4, 2}, {2, 0}})
        EXPECT_EQ(t.GetItemBkColour(r, c), CLR_NO_COLOUR) << r << "," << c;
    EXPECT_EQ(t.GetItemFgColour(3, 2), 0x999999u);  // text colours are apart
    EXPECT_EQ(ColumnOf(t, 0), (std::vector<std::string>{"0.0", "4.0", "3.0", "2.0", "1.0"}));

    const struct {
        int row, column, rows, columns;
    } outside[] = {{4, 2, 2, 1}, {4, 2, 1, 2}, {-1, 0, 1, 1}, {0, -1, 1, 1}};
    for (const auto& b : outside) {
        EXPECT_FALSE(t.SetItemBkColours(b.row, b.column, b.rows, b.columns, block));
        EXPECT_FALSE(t.GetItemBkColours(b.row, b.column, b.rows, b.columns, read.data()));
    }
    EXPECT_TRUE(t.SetItemBkColours(9, 9, 0, 2, block));  // nothing to set
    EXPECT_EQ(t.GetItemBkColour(4, 2), CLR_NO_COLOUR);

    // Rows and columns added later have no colours; the others keep theirs.
    t.InsertRow("new", 2);
    t.SetColumnCount(4);
    EXPECT_EQ(t.GetItemBkColour(2, 1), CLR_NO_COLOUR);
    EXPECT_EQ(t.GetItemBkColour(3, 1), 0xAu);
    EXPECT_EQ(t.GetItemBkColour(4, 2), 0xDu);
    EXPECT_EQ(t.GetItemBkColour(4, 3), CLR_NO_COLOUR);
}

TEST(CellTable, RewritingTextsReclaimsTheirSpace) {
    CellTable t;
    t.SetColumnCount(1);
    t.SetRowCount(1000);
    const std::string big(60 * 1024, 'x');
    for (int round = 0; round < 5; ++round)
        for (int r = 0; r < 1000; ++r) t.SetItemText(r, 0, big + std::to_string(round));
    EXPECT_EQ(t.GetItemText(999, 0), big + "4");
    EXPECT_EQ(t.GetItemText(0, 0), big + "4");
}

TEST(CellTable, LongTextsAndBinaryBytesSurvive) {
    CellTable t = Filled(2, 2);
    const std::string huge(TextArena::kMaxInlineText * 3, 'y');
    const std::string binary("a\0b\r\n", 5);
    t.SetItemText(1, 0, huge);
    t.SetItemText(1, 1, binary);
    EXPECT_EQ(t.GetItemText(1, 0), huge);
    EXPECT_EQ(t.GetItemText(1, 1), binary);
    t.SetItemText(1, 0, "short");
    EXPECT_EQ(t.GetItemText(1, 0), "short");
}

// A block of references that does not lie inside the table changes nothing; one that does
// lands column after column from its top left cell.
TEST(CellTable, WriterBlocksLandInsideTheTableOrNotAtAll) {
    CellTable t;
    t.SetColumnCount(2);
    t.SetRowCount(3);
    t.SetItemText(2, 1, "kept");
    const struct {
        int row, column, rows, columns;
    } outside[] = {{2, 0, 2, 1}, {0, 1, 1, 2}, {-1, 0, 1, 1}, {0, 0, 1, 3}};
    for (const auto& c : outside) {
        auto writer = t.NewTextWriter();
        std::vector<std::vector<CellRef>> refs(static_cast<std::size_t>(c.columns));
        std::vector<CellRef*> columns;
        for (auto& column : refs) {
            for (int r = 0; r < c.rows; ++r) column.push_back(writer->Store("new text"));
            columns.push_back(column.data());
        }
        EXPECT_FALSE(t.SetItemRefs(c.row, c.column, c.rows, c.columns, columns.data(), *writer))
            << c.row << "," << c.column << " " << c.rows << "x" << c.columns;
        EXPECT_EQ(t.GetItemText(2, 1), "kept");
        EXPECT_EQ(t.GetItemText(0, 0), "");
    }
    auto writer = t.NewTextWriter();
    std::vector<CellRef> first = {writer->Store("a"), writer->Store("ccc")};
    std::vector<CellRef> second = {writer->Store(""), writer->Store("d\te, a longer one")};
    CellRef* const columns[] = {first.data(), second.data()};
    ASSERT_TRUE(t.SetItemRefs(1, 0, 2, 2, columns, *writer));
    EXPECT_EQ(t.GetItemText(1, 0), "a");
    EXPECT_EQ(t.GetItemText(2, 0), "ccc");
    EXPECT_EQ(t.GetItemText(1, 1), "");
    EXPECT_EQ(t.GetItemText(2, 1), "d\te, a longer one");
    EXPECT_EQ(t.GetItemText(0, 0), "");
}

// Texts of every size class (in the reference, one to three length bytes, a string of their
// own) and of every short size a writer copies in its own way read back as stored, byte for
// byte, whether the table stored them or a writer did, and their space is counted back to
// zero when they are released.
TEST(CellTable, TextsOfEverySizeReadBackFromTableAndWriter) {
    std::vector<std::size_t> sizes = {127, 128, 129, 16383, 16384, 16385, 65536, 65537};
    for (std::size_t size = 1; size <= 40; ++size) sizes.push_back(size);
    std::vector<std::string> texts;
    for (const std::size_t size : sizes) {
        std::string text(size, ' ');
        for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (size + 7 * i) % 26);
        texts.push_back(text);
    }
    texts.push_back(std::string("\0\xFF\x80", 3));
    texts.push_back(std::string("\0\0\0\0", 4));
    const int n = static_cast<int>(texts.size());
    CellTable t;
    t.SetColumnCount(2);
    t.SetRowCount(n);
    auto writer = t.NewTextWriter();
    std::vector<CellRef> refs;
    for (int r = 0; r < n; ++r) {
        ASSERT_TRUE(t.SetItemText(r, 0, texts[static_cast<std::size_t>(r)]));
        refs.push_back(writer->Store(texts[static_cast<std::size_t>(r)]));
    }
    CellRef* const column[] = {refs.data()};
    ASSERT_TRUE(t.SetItemRefs(0, 1, n, 1, column, *writer));
    writer.reset();
    for (int r = 0; r < n; ++r) {
        EXPECT_EQ(t.GetItemTextView(r, 0), texts[static_cast<std::size_t>(r)]) << r;
        EXPECT_EQ(t.GetItemTextView(r, 1), texts[static_cast<std::size_t>(r)]) << r;
    }
    // The views a column walk gives stay valid side by side, short texts (which live in the
    // cells' references) too.
    for (int c = 0; c < 2; ++c) {
        const CellTable::ColumnTexts walk = t.GetColumnTexts(c);
        std::vector<std::string_view> views;
        for (int r = 0; r < n; ++r) views.push_back(walk[r]);
        for (int r = 0; r < n; ++r)
            EXPECT_EQ(views[static_cast<std::size_t>(r)], texts[static_cast<std::size_t>(r)])
                << c << "," << r;
    }
    TextArena arena;
    std::vector<CellRef> stored;
    for (const std::string& text : texts) stored.push_back(arena.Store(text));
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(arena.View(stored[i]), texts[i]) << i;
    EXPECT_GT(arena.LiveBytes(), 65537u);
    for (CellRef ref : stored) arena.Release(ref);
    EXPECT_EQ(arena.LiveBytes(), 0u);
}

// Writers on several threads store texts without the lock and place them in their own rows
// under it, while a reader reads the rows placed so far.
TEST(CellStore, WritersStoreTextsOutsideTheLock) {
    constexpr int kThreads = 4, kRowsEach = 3000;
    CellStore store;
    {
        auto t = store.Write();
        t->SetColumnCount(2);
        t->SetRowCount(kThreads * kRowsEach);
    }
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int k = 0; k < kThreads; ++k) {
        threads.emplace_back([&, k] {
            auto writer = store.Write()->NewTextWriter();
            for (int first = k * kRowsEach; first < (k + 1) * kRowsEach; first += 100) {
                std::vector<CellRef> names, others;
                for (int r = first; r < first + 100; ++r) {
                    names.push_back(writer->Store("row " + std::to_string(r)));
                    others.push_back(writer->Store(r % 500 == 0 ? std::string(70000, 'L') : "ok"));
                }
                CellRef* const columns[] = {names.data(), others.data()};
                ASSERT_TRUE(store.Write()->SetItemRefs(first, 0, 100, 2, columns, *writer));
            }
            --running;
        });
    }
    int wrong = 0;
    while (running > 0) {
        auto t = store.Read();
        for (int r = 0; r < t->GetRowCount(); ++r) {
            const std::string_view text = t->GetItemTextView(r, 0);
            if (!text.empty() && text != "row " + std::to_string(r)) ++wrong;
        }
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
    auto t = store.Read();
    for (int r = 0; r < kThreads * kRowsEach; ++r) {
        ASSERT_EQ(t->GetItemTextView(r, 0), "row " + std::to_string(r));
        ASSERT_EQ(t->GetItemTextView(r, 1).size(), r % 500 == 0 ? 70000u : 2u);
    }
}

struct RecordingObserver : ICellStoreObserver {
    std::atomic<unsigned> changes{0};
    std::atomic<int> calls{0};
    void OnCellStoreChanged(unsigned c) override {
        changes |= c;
        ++calls;
    }
};

TEST(CellStore, ObserverHearsOncePerWriteAfterTheLockIsReleased) {
    CellStore store;
    struct ReadingObserver : RecordingObserver {
        CellStore* store = nullptr;
        int rows = -1;
        void OnCellStoreChanged(unsigned c) override {
            rows = store->Read()->GetRowCount();  // would deadlock under the write lock
            RecordingObserver::OnCellStoreChanged(c);
        }
    } observer;
    observer.store = &store;
    store.SetObserver(&observer);
    {
        auto table = store.Write();
        table->SetColumnCount(2);
        table->SetRowCount(3);
        table->SetItemText(1, 1, "x");
    }
    EXPECT_EQ(observer.calls, 1);
    EXPECT_EQ(observer.rows, 3);
    EXPECT_EQ(observer.changes, unsigned{CHANGE_SHAPE | CHANGE_CELLS});
    { auto table = store.Write(); }  // nothing changed: no call
    EXPECT_EQ(observer.calls, 1);
}

TEST(CellStore, ReadersSeeWholeRowsWhileAWriterFillsThem) {
    CellStore store;
    {
        auto t = store.Write();
        t->SetColumnCount(4);
        t->SetRowCount(2000);
    }
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int r = 0; r < 2000; ++r) {
            auto t = store.Write();
            for (int c = 0; c < 4; ++c) t->SetItemText(r, c, "row" + std::to_string(r));
        }
        done = true;
    });
    int torn = 0;
    while (!done) {
        auto t = store.Read();
        for (int r = 0; r < t->GetRowCount(); ++r)
            if (t->GetItemTextView(r, 0) != t->GetItemTextView(r, 3)) ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
}

TEST(CellStore, AReadInsideAReadKeepsTheLockUntilTheOuterOneEnds) {
    CellStore store;
    store.Write()->SetColumnCount(1);
    std::atomic<bool> written{false};
    std::thread writer;
    {
        auto outer = store.Read();
        { auto inner = store.Read(); }
        writer = std::thread([&] {
            store.Write()->SetColumnCount(2);
            written = true;
        });
        // The writer has time to get in, which it must not while the outer read lasts.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(written);
        EXPECT_EQ(outer->GetColumnCount(), 1);
    }
    writer.join();
    EXPECT_EQ(store.Read()->GetColumnCount(), 2);
}

TEST(CellStore, AThreadReadingOneStoreMayWriteAnother) {
    CellStore log, statistics;
    log.Write()->SetRowCount(4);
    {
        auto rows = log.Read();
        statistics.Write()->SetRowCount(rows->GetRowCount());
        auto again = statistics.Read();  // the other store's write has ended
        EXPECT_EQ(again->GetRowCount(), 4);
    }
    { auto table = log.Write(); }  // every access above has ended
}

// Asking for the write lock while holding the store in any way, or for the read lock while
// writing it, would wait forever for the thread itself: the program ends, saying so.
TEST(CellStoreDeathTest, AThreadThatWouldWaitForItselfEndsTheProgramInstead) {
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    const struct {
        const char* holds;
        void (*asks)(CellStore&);
        const char* message;
    } cases[] = {
        {"read", [](CellStore& s) { auto w = s.Write(); }, "write access .* holds read access"},
        {"nested reads", [](CellStore& s) { auto r = s.Read(); auto w = s.Write(); },
         "write access .* holds read access"},
        {"write", [](CellStore& s) { auto r = s.Read(); }, "read access .* holds write access"},
        {"write", [](CellStore& s) { auto w = s.Write(); }, "write access .* holds write access"},
    };
    for (const auto& c : cases) {
        const bool writing = std::string(c.holds) == "write";
        EXPECT_DEATH(
            {
                CellStore store;
                if (writing) {
                    auto held = store.Write();
                    c.asks(store);
                } else {
                    auto held = store.Read();
                    c.asks(store);
                }
            },
            std::string(c.message) + ".*would wait for itself forever")
            << c.holds;
    }
}

// Makes `items` items whose accesses to `store` run on pool threads: the caller only watches.
void AccessInLoopItems(CellStore& store, bool itemsWrite, int items = 2) {
    ParallelOptions options;
    options.maxThreads = 2;
    options.whileWaiting = [] {};
    ParallelFor(static_cast<std::size_t>(items), [&](std::size_t, unsigned) {
        if (itemsWrite)
            store.Write()->SetRowCount(1);
        else
            EXPECT_GE(store.Read()->GetRowCount(), 0);
    }, options);
}

// The thread that starts a parallel loop waits for its items with its accesses held: an item
// asking for a store that this thread writes, or writing one it reads, would wait forever. The
// program ends, saying so.
TEST(CellStoreDeathTest, ALoopItemThatWouldWaitForTheLoopsStarterEndsTheProgramInstead) {
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    const struct {
        bool starterWrites;
        bool itemsWrite;
        const char* message;
    } cases[] = {
        {true, false, "read access .* the thread that started the loop holds write access"},
        {true, true, "write access .* the thread that started the loop holds write access"},
        {false, true, "write access .* the thread that started the loop holds read access"},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                alarm(10);  // a wait let through hangs: ended by the alarm, without the message
                CellStore store;
                if (c.starterWrites) {
                    auto held = store.Write();
                    AccessInLoopItems(store, c.itemsWrite);
                } else {
                    auto held = store.Read();
                    AccessInLoopItems(store, c.itemsWrite);
                }
            },
            std::string(c.message) + ".*so the item would wait forever")
            << c.starterWrites << c.itemsWrite;
    }
}

TEST(CellStore, ALoopsItemsMayReadWhatItsStarterReadsAndAnyOtherStore) {
    CellStore log, other;
    log.Write()->SetRowCount(3);
    {
        auto reading = log.Read();
        AccessInLoopItems(log, false, 8);
        AccessInLoopItems(other, true, 8);
    }
    { auto writing = log.Write(); }  // every access above has ended
}

}  // namespace
