// The ADIF reader: field extraction, the failure results, stopping, progress, bad input, and
// the second pass's one-scan lookup against the step-by-step ExtractField.
#include <gtest/gtest.h>

#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "adif/AdifReader.h"
#include "adif/AdifFile.h"
#include "adif/AdifText.h"
#include "adif/FieldNames.h"
#include "adif/FileSegments.h"
#include "adif/TagLocator.h"
#include "adif/LoadFailure.h"
#include "adif/LogTable.h"
#include "adif/RecordChunker.h"
#include "base/JobProgress.h"
#include "base/StatusText.h"
#include "base/SystemMemory.h"
#include "adif/LoadLog.h"
#include "support/LogOfQsos.h"
#include "table/CellStore.h"
#include "table/IGrid.h"
#include "support/TableRows.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A screen that records what a load asks of it.
struct RecordingScreen : IGrid {
    std::vector<std::string> calls;
    void SetRedraw(bool allow, bool reset) override {
        calls.push_back(allow ? (reset ? "redraw on, scroll bars" : "redraw on") : "redraw off");
    }
    bool throwInSizing = false;
    void AutoSizeColumns(int) override {
        calls.push_back("autosize");
        if (throwInSizing) throw std::runtime_error("sizing failed");
    }
    void AutoSizeColumn(int column, int, bool) override {
        calls.push_back("autosize " + std::to_string(column));
    }
    void ExpandColumnsToFit(bool includeFixed) override {
        calls.push_back(includeFixed ? "expand all" : "expand fields");
    }
};

struct RecordingProgress : IJobProgress {
    std::vector<std::string> labels;
    std::vector<std::vector<int>> positions{{}};  // one list per label change
    std::function<void()> onPosition;
    bool stop = false;
    void SetLabel(const std::string& text) override {
        labels.push_back(text);
        positions.emplace_back();
    }
    void SetPosition(int percent) override {
        positions.back().push_back(percent);
        if (onPosition) onPosition();
    }
    bool StopRequested() const override { return stop; }
};

struct RecordingStatus : IStatusText {
    std::vector<std::pair<StatusSlot, std::string>> texts;
    void SetStatusText(StatusSlot slot, const std::string& text) override { texts.emplace_back(slot, text); }
};

// A table as the main window sets it up, holding a previous log.
void FillPrevious(CellStore& cells) {
    auto t = cells.Write();
    SetupEmptyLogTable(*t);
    t->SetItemText(0, 0, "PREVIOUS");
    t->SetItemText(1, 0, "kept");
}

TEST(ExtractField, FindsTheFirstOccurrenceAndReadsItsValue) {
    const struct {
        const char* chunk;
        const char* name;
        bool found;
        const char* value;
    } cases[] = {
        {"<CALL:4>W1AW<EOR>", "CALL", true, "W1AW"},
        {"<call:4>w1aw<eor>", "CALL", true, "w1aw"},               // tags in any case, values kept
        {"<QSO_DATE:8:D>20240115<EOR>", "QSO_DATE", true, "20240115"},  // type ignored
        {"<CALL:3>K1A<CALL:4>W1AW<EOR>", "CALL", true, "K1A"},     // first occurrence
        {"<CALL:6>W1AW<EOR>", "CALL", true, "W1AW"},               // the marker ends it
        {"<CALL:0>W1AW<EOR>", "CALL", true, ""},
        {"<CALL:-2>W1AW<EOR>", "CALL", true, ""},
        {"<CALL:>W1AW<EOR>", "CALL", true, ""},
        {"<CALL: 4>W1AW<EOR>", "CALL", true, "W1AW"},  // leading blanks as atol reads them
        {"<CALL:12345>W1AW", "CALL", true, "W1AW"},    // five digits, read whole
        {"<CALL:4 W1AW", "CALL", false, ""},           // no ">" after the key
        {"<MODE:2>CW<EOR>", "CALL", false, ""},
        {"<CALLSIGN:4>W1AW<EOR>", "CALL", false, ""},  // a name is matched whole
        {"<A:5>x<y>z<EOR>", "A", true, "xyz"},        // brackets removed
        {"<A:5>a\rb<B:1>x", "A", true, "a\rb"},       // a CR stays as it is
        {"<A:4>a\rb \r<EOR>", "A", true, "a\rb "},    // blanks inside the length stay
    };
    for (const auto& c : cases) {
        std::string value = "untouched";
        EXPECT_EQ(ExtractField(c.chunk, c.name, /*stripBrackets=*/true, value), c.found) << c.chunk;
        EXPECT_EQ(value, c.found ? c.value : "untouched") << c.chunk;
    }
    std::string kept;
    EXPECT_TRUE(ExtractField("<A:5>x<y>z<EOR>", "A", /*stripBrackets=*/false, kept));
    EXPECT_EQ(kept, "x<y>z");
}

// How values are cut where writers got lengths or line breaks wrong, and where each mend
// must leave a value alone. Each log is loaded whole, so line ends reach the values as the
// file has them.
TEST(AdifReader, ValuesAreReadAsTheirWritersMeantThem) {
    const struct {
        const char* what;
        std::string log;
        TextRows table;
    } cases[] = {
        // Line ends between the lines of a record stay in it, and lengths count them.
        {"LF inside a value", "<EOH>\n<ADDRESS:16>1 Main St\nBoston<EOR>\n",
         {{"ADDRESS"}, {"1 Main St\nBoston"}}},
        {"CR LF inside a value", "<EOH>\r\n<QSLMSG:13>Thanks\r\n73 OM <EOR>\r\n",
         {{"QSLMSG"}, {"Thanks\r\n73 OM"}}},
        {"a lone CR stays a CR", "<A:3>a\rb<EOR>\n", {{"A"}, {"a\rb"}}},
        {"after another record on its line", "<A:1>x<EOR><ADDRESS:16>1 Main St\nBoston<EOR>\n",
         {{"A", "ADDRESS"}, {"x", ""}, {"", "1 Main St\nBoston"}}},
        {"field per line, LF", "<CALL:4>W1AW\n<BAND:3>20M\n<EOR>\n\n<CALL:5>DL1AB\n<EOR>\n",
         {{"CALL", "BAND"}, {"W1AW", "20M"}, {"DL1AB", ""}}},
        {"field per line, CR LF", "<CALL:4>W1AW\r\n<BAND:3>20M\r\n<EOR>\r\n\r\n<CALL:5>DL1AB\r\n<EOR>\r\n",
         {{"CALL", "BAND"}, {"W1AW", "20M"}, {"DL1AB", ""}}},
        // A tag inside the bytes of a length ends the value, without the blanks before it.
        {"length runs into the next tag", "<CALL:8>DL1ABC<BAND:3>20M<EOR>\n",
         {{"CALL", "BAND"}, {"DL1ABC", "20M"}}},
        {"blanks before the tag", "<CALL:9>DL1ABC  <BAND:3>20M<EOR>\n", {{"CALL", "BAND"}, {"DL1ABC", "20M"}}},
        {"a typed tag", "<CALL:9>W1AW <qso_date:8:d>20240115<EOR>\n",
         {{"CALL", "QSO_DATE"}, {"W1AW", "20240115"}}},
        {"the record's end", "<CALL:6>W1AW<eor>\n", {{"CALL"}, {"W1AW"}}},
        {"the next line's tag", "<CALL:7>W1AW\r\n<BAND:3>20M\r\n<EOR>\r\n", {{"CALL", "BAND"}, {"W1AW", "20M"}}},
        // ... but a "<" that starts no tag is data.
        {"not a tag: <3", "<COMMENT:5><3 73<EOR>\n", {{"COMMENT"}, {"3 73"}}},
        {"not a tag: comparison", "<COMMENT:9>SWR < 1.5<EOR>\n", {{"COMMENT"}, {"SWR  1.5"}}},
        {"not a tag: no digits", "<COMMENT:14>see <RIG:X> ok<EOR>\n", {{"COMMENT", "RIG"}, {"see RIG:X ok", ""}}},
        // Lengths counted in characters.
        {"characters, not bytes", "<NAME:6>Jürgen <QTH:7>München<EOR>\n", {{"NAME", "QTH"}, {"Jürgen", "München"}}},
        {"a character cut in half", "<NAME:2>太郎<EOR>\n", {{"NAME"}, {"太郎"}}},
        {"characters, field per line", "<NAME:5>Søren\r\n<QTH:6>Tromsø\r\n<EOR>\r\n",
         {{"NAME", "QTH"}, {"Søren", "Tromsø"}}},
        // ... never where the bytes end well, the bytes are ASCII, or the characters do not fit.
        {"bytes that end well", "<NAME:7>Jürgen <QTH:8>München<EOR>\n", {{"NAME", "QTH"}, {"Jürgen", "München"}}},
        {"right by bytes and by characters", "<NAME:2>é  a<EOR>\n", {{"NAME"}, {"é"}}},
        {"ASCII before a multi-byte character", "<CALL:4>W1AWü<EOR>\n", {{"CALL"}, {"W1AW"}}},
        {"ASCII that ends badly", "<CALL:3>W1AW<EOR>\n", {{"CALL"}, {"W1A"}}},
        {"not UTF-8", "<NAME:3>J\xFCrgen<EOR>\n", {{"NAME"}, {"J\xFCr"}}},
        {"characters that end badly too", "<NAME:4>Jürgen<EOR>\n", {{"NAME"}, {"Jür"}}},
        // A line end at the end of a value's length is dropped; blanks are kept.
        {"length counts the LF", "<CALL:5>W1AW\n<BAND:4>20M\n<EOR>\n", {{"CALL", "BAND"}, {"W1AW", "20M"}}},
        {"length counts the CR LF", "<CALL:6>W1AW\r\n<EOR>\r\n", {{"CALL"}, {"W1AW"}}},
        {"counted blanks", "<COMMENT:6>tnx   <EOR>\n", {{"COMMENT"}, {"tnx   "}}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        CellStore cells;
        CAdifReader reader;
        reader.Attach(&cells, nullptr);
        ASSERT_EQ(reader.Load(dir.File("values.adi", c.log), true), LoadOutcome::Loaded) << c.what;
        EXPECT_EQ(RowsOf(*cells.Read()), c.table) << c.what;
    }
}

TEST(AdifReader, FailedLoadsLeaveThePreviousTable) {
    TempDir dir;
    fs::create_directory(dir.Path() + "/folder");
    const std::string fifo = dir.Path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        LoadOutcome result;
        const char* reason;
    } cases[] = {
        {dir.Path() + "/missing.adi", LoadOutcome::CannotOpen, "No such file or directory"},
        {dir.Path() + "/missing/log.adi", LoadOutcome::CannotOpen, "No such file or directory"},
        {dir.File("empty.adi", "") + "/log.adi", LoadOutcome::CannotOpen, "Not a directory"},
        {dir.File("empty.adi", ""), LoadOutcome::Empty, "The file is empty"},
        {dir.Path() + "/folder", LoadOutcome::CannotOpen, "Is a directory"},
        {fifo, LoadOutcome::CannotOpen, "Not a regular file"},  // must not wait for a writer
        {"/dev/zero", LoadOutcome::CannotOpen, "Not a regular file"},
        // A header, blanks, text and end markers hold no QSO.
        {dir.File("header.adi", "Banner\n<ADIF_VER:5>3.1.4<EOH>\n  \n"), LoadOutcome::NoRecords,
         "No QSO records found"},
        {dir.File("text.adi", "A letter, not a log.\n<APP_LoTW_EOF>\n"), LoadOutcome::NoRecords,
         "No QSO records found"},
    };
    for (const auto& c : cases) {
        CellStore cells;
        FillPrevious(cells);
        RecordingStatus status;
        CAdifReader reader;
        reader.Attach(&cells, nullptr, &status);
        const LoadOutcome result = reader.Load(c.path, true);
        EXPECT_EQ(result, c.result) << c.path;
        EXPECT_EQ(LoadFailureReason(result, reader.OpenError()), c.reason) << c.path;
        EXPECT_EQ(cells.Read()->GetItemText(1, 0), "kept") << c.path;
        EXPECT_EQ(cells.Read()->GetRowCount(), 26) << c.path;
        EXPECT_TRUE(status.texts.empty()) << c.path;  // the QSO count shown stays
    }
}

TEST(AdifReader, UnreadableFileCannotBeOpened) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TempDir dir;
    const std::string path = dir.File("locked.adi", "<CALL:4>W1AW<EOR>");
    chmod(path.c_str(), 0);
    CellStore cells;
    CAdifReader reader;
    reader.Attach(&cells, nullptr);
    EXPECT_EQ(reader.Load(path, true), LoadOutcome::CannotOpen);
    EXPECT_EQ(LoadFailureReason(LoadOutcome::CannotOpen, reader.OpenError()), "Permission denied");
}

TEST(AdifReader, ShapesTheTableAndReportsTheCount) {
    TempDir dir;
    CellStore cells;
    FillPrevious(cells);
    {
        auto t = cells.Write();
        t->SetItemBkColour(1, 1, 0x00FF00);  // a mark of an earlier check
        t->SetSortColumn(2);
    }
    RecordingStatus status;
    CAdifReader reader;
    reader.Attach(&cells, nullptr, &status);
    ASSERT_EQ(reader.Load(dir.File("a.adi", "<CALL:4>W1AW<MODE:2>CW<EOR>\n<CALL:5>DL1AB<EOR>\n<EOR>\n"), true),
              LoadOutcome::Loaded);
    const std::vector<std::vector<std::string>> expected = {
        {"CALL", "MODE"}, {"W1AW", "CW"}, {"DL1AB", ""}, {"", ""}};
    EXPECT_EQ(RowsOf(*cells.Read()), expected);
    auto t = cells.Read();
    EXPECT_EQ(t->GetFixedColumnCount(), 0);
    EXPECT_EQ(t->GetItemBkColour(1, 1), CLR_NO_COLOUR);
    EXPECT_EQ(t->GetSortColumn(), -1);
    ASSERT_EQ(status.texts.size(), 1u);
    EXPECT_EQ(status.texts[0].first, StatusSlot::QsoCount);
    EXPECT_EQ(status.texts[0].second, "   QSOs: 3");
}

// What a load asks of the screen that shows its table: drawing suspended from the start and
// resumed however the load ends; for a log, the fields sized (ten fields or fewer also
// stretched to the width, past the "Line" column), then the "Line" column sized alone.
TEST(LoadLog, SuspendsDrawingSizesTheFieldsThenTheLineColumn) {
    std::string eleven;
    for (int i = 0; i < 11; ++i) eleven += "<F" + std::to_string(i) + ":1>x";
    const struct {
        const char* what;
        std::string log;  // empty: no file
        LoadOutcome outcome;
        std::vector<std::string> calls;
    } cases[] = {
        {"two fields", "<CALL:4>W1AW<MODE:2>CW<EOR>\n", LoadOutcome::Loaded,
         {"redraw off", "autosize", "expand fields", "autosize 0", "redraw on, scroll bars"}},
        {"eleven fields keep their widths", eleven + "<EOR>\n", LoadOutcome::Loaded,
         {"redraw off", "autosize", "autosize 0", "redraw on, scroll bars"}},
        {"no record", "<EOH>\n", LoadOutcome::NoRecords, {"redraw off", "redraw on, scroll bars"}},
        {"no file", "", LoadOutcome::CannotOpen, {"redraw off", "redraw on, scroll bars"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        CellStore cells;
        FillPrevious(cells);
        RecordingScreen screen;
        NoJobProgress progress;
        const std::string path = c.log.empty() ? dir.Path() + "/missing.adi" : dir.File("a.adi", c.log);
        EXPECT_EQ(LoadLog(cells, path, progress, &screen).outcome, c.outcome) << c.what;
        EXPECT_EQ(screen.calls, c.calls) << c.what;
        if (IsLoaded(c.outcome)) {
            EXPECT_EQ(cells.Read()->GetItemText(0, 0), "Line") << c.what;
        }
    }
}

// A load that throws (the job shows the error) leaves the screen drawing again.
TEST(LoadLog, DrawingComesBackWhenTheLoadThrows) {
    TempDir dir;
    CellStore cells;
    RecordingScreen screen;
    screen.throwInSizing = true;
    NoJobProgress progress;
    EXPECT_THROW(LoadLog(cells, dir.File("a.adi", "<CALL:4>W1AW<EOR>\n"), progress, &screen), std::runtime_error);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"redraw off", "autosize", "redraw on, scroll bars"}));
}

std::string ManyRecords(int count) {
    return LogOfQsos(count, [](int i) {
        return QsoFields{{"CALL", "DL" + std::to_string(999 + i)}, {"BAND", "20M"}};
    });
}

TEST(LoadLog, ProgressGrowsPerPassWithTheLabelsInOrder) {
    TempDir dir;
    CellStore cells;
    RecordingProgress progress;
    ASSERT_EQ(LoadLog(cells, dir.File("many.adi", ManyRecords(3000)), progress).outcome,
              LoadOutcome::Loaded);
    EXPECT_EQ(progress.labels,
              (std::vector<std::string>{"Collecting tags ...", "Reading file ...", "Filling the grid ..."}));
    // Before the first label: the first report; then the rest of the first pass; after
    // "Reading file ...": a 0, then the second pass.
    ASSERT_EQ(progress.positions.size(), 4u);
    std::vector<int> first = progress.positions[0];
    first.insert(first.end(), progress.positions[1].begin(), progress.positions[1].end());
    std::vector<int> second(progress.positions[2].begin() + 1, progress.positions[2].end());
    EXPECT_EQ(progress.positions[2].front(), 0);
    for (const auto* pass : {&first, &second}) {
        ASSERT_GT(pass->size(), 50u);
        EXPECT_LE(pass->size(), 100u);
        for (std::size_t i = 1; i < pass->size(); ++i) EXPECT_GT((*pass)[i], (*pass)[i - 1]);
        EXPECT_LE(pass->back(), 100);
    }
}

TEST(AdifReader, StopInTheFirstPassCancelsTheLoad) {
    TempDir dir;
    CellStore cells;
    FillPrevious(cells);
    RecordingProgress progress;
    CAdifReader reader;
    reader.Attach(&cells, &progress);
    progress.onPosition = [&] { progress.stop = true; };
    EXPECT_EQ(reader.Load(dir.File("many.adi", ManyRecords(3000)), true), LoadOutcome::Stopped);
    EXPECT_EQ(cells.Read()->GetItemText(1, 0), "kept");
    EXPECT_EQ(cells.Read()->GetRowCount(), 26);
}

// A stop in the second pass keeps the file's first records, each whole, and drops the rows
// it did not fill: read in one part or in several, whose later parts may have filled rows
// beyond the first one left empty.
TEST(AdifReader, StopInTheSecondPassKeepsTheFirstRecordsAndDropsTheRest) {
    TempDir dir;
    // More records in each part than a batch of rows, so that a part is stopped inside.
    constexpr int kRecords = 12000;
    const std::string path = dir.File("many.adi", ManyRecords(kRecords));
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        CellStore cells;
        // Stops once the second pass has asked a few hundred times and the first part has
        // placed its first batch, whichever part asks: the parts ask on threads of their own
        // while this one sets the labels, and a busy machine may run the first part last.
        struct StopInTheSecondPass : RecordingProgress {
            const CellStore* cells = nullptr;
            std::atomic<int> labelsSet{0};
            mutable std::atomic<int> asked{0};
            void SetLabel(const std::string& text) override {
                RecordingProgress::SetLabel(text);
                ++labelsSet;
            }
            bool StopRequested() const override {
                return labelsSet.load() == 2 && ++asked > 400 && !cells->Read()->GetItemTextView(1, 0).empty();
            }
        } progress;
        progress.cells = &cells;
        CAdifReader reader;
        reader.Attach(&cells, &progress);
        reader.SetParallelism(threads, 1000);
        ASSERT_EQ(reader.Load(path, true), LoadOutcome::StoppedPartway);
        const TableSize& table = reader.Table();
        EXPECT_EQ(table.records, kRecords);
        EXPECT_GT(table.recordsRead, 0);
        EXPECT_LT(table.recordsRead, kRecords);
        auto t = cells.Read();
        ASSERT_EQ(t->GetRowCount(), table.recordsRead + 1);
        for (int row = 1; row < t->GetRowCount(); ++row)
            ASSERT_EQ(t->GetItemText(row, 0), "DL" + std::to_string(1000 + row - 1)) << row;
    }
}

TEST(AdifReader, AFileThatShrinksBetweenThePassesEndsAsAReadError) {
    TempDir dir;
    const std::string path = dir.File("shrinking.adi", ManyRecords(3000));
    CellStore cells;
    RecordingProgress progress;
    CAdifReader reader;
    reader.Attach(&cells, &progress);
    bool cut = false;
    progress.onPosition = [&] {
        if (!cut && progress.labels.size() == 2) {
            cut = true;
            ASSERT_EQ(truncate(path.c_str(), 1000), 0);
        }
    };
    ASSERT_EQ(reader.Load(path, true), LoadOutcome::ReadError);
    // Only the records read are rows: none is left empty.
    auto t = cells.Read();
    const int rows = t->GetRowCount();
    EXPECT_LT(rows, 100);
    EXPECT_EQ(reader.Table().recordsRead, rows - 1);
    EXPECT_EQ(reader.Table().records, 3000);
    EXPECT_EQ(t->GetItemText(1, 0), "DL1000");
    EXPECT_EQ(t->GetItemText(rows - 1, 0), "DL" + std::to_string(1000 + rows - 2));

    CellStore other;
    CAdifReader again;
    again.Attach(&other, nullptr);
    ASSERT_EQ(again.Load(path, true), LoadOutcome::Loaded);
}

// Returns once the clock that stamps files has moved past the file's last change, so that a
// change made from now on stamps it anew: the clock moves in ticks of a few milliseconds, and
// a load of a small file may be quicker than that.
void PassTheTimestampOf(const std::string& path) {
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const auto later = [](const timespec& a, const timespec& b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    timespec now {};
    do {
        std::this_thread::yield();
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    } while (!later(now, info.st_ctim));
}

// Another program saves the log while it is read: the same number of bytes written over it
// (as `dd conv=notrunc` does), the same with its modification time put back, a new file
// renamed over it, more records added to it. Each mixes two logs unless it is noticed.
TEST(AdifReader, AFileWrittenWhileItIsReadEndsAsChanged) {
    const std::string log = ManyRecords(3000);
    std::string other = log;
    for (std::size_t at = other.find("DL"); at != std::string::npos; at = other.find("DL", at))
        other.replace(at, 2, "OK");  // another log of the same length
    ASSERT_EQ(other.size(), log.size());
    const auto overwrite = [&](const std::string& path) {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, other.data(), other.size(), 0), static_cast<ssize_t>(other.size()));
        ::close(fd);
    };
    const struct {
        const char* what;
        std::function<void(const std::string&)> change;
        LoadOutcome outcome;
    } cases[] = {
        {"left alone", [](const std::string&) {}, LoadOutcome::Loaded},
        {"written over", overwrite, LoadOutcome::Changed},
        {"written over, its time put back",
         [&](const std::string& path) {
             struct stat before {};
             ASSERT_EQ(::stat(path.c_str(), &before), 0);
             overwrite(path);
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         },
         LoadOutcome::Changed},
        {"replaced",
         [&](const std::string& path) {
             ASSERT_TRUE(WriteFile(path + ".new", QByteArray::fromStdString(other)));
             ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
         },
         LoadOutcome::Changed},
        {"grown",
         [](const std::string& path) {
             std::FILE* f = std::fopen(path.c_str(), "ab");
             ASSERT_TRUE(f);
             std::fputs("<CALL:4>W1AW<EOR>\n", f);
             std::fclose(f);
         },
         LoadOutcome::Changed},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.File("saved.adi", QByteArray::fromStdString(log));
        PassTheTimestampOf(path);
        CellStore cells;
        RecordingProgress progress;
        CAdifReader reader;
        reader.Attach(&cells, &progress);
        bool changed = false;
        progress.onPosition = [&] {
            if (!changed && progress.labels.size() == 2) {  // the second pass has begun
                changed = true;
                c.change(path);
            }
        };
        EXPECT_EQ(reader.Load(path, true), c.outcome) << c.what;
        EXPECT_TRUE(IsLoaded(c.outcome));
        EXPECT_EQ(cells.Read()->GetRowCount(), 3001) << c.what;
    }
}

// A few kilobytes can name a field of their own in every record: a table of rows times
// columns. One that would not fit in the memory a table may take is refused before the grid
// changes.
TEST(AdifReader, ATableTooLargeForItsMemoryIsRefusedAndThePreviousKept) {
    TempDir dir;
    std::string log;
    for (int i = 0; i < 500; ++i)
        log += "<CALL:4>W1AW<F" + std::to_string(i) + ":1>x<EOR>\n";
    const std::string path = dir.File("own-names.adi", QByteArray::fromStdString(log));
    // 501 rows (the header's included) and 502 columns ("Line" included), the texts, and what
    // the reading takes beside them.
    std::uint64_t needed = 0;
    {
        CellStore cells;
        CAdifReader reader;
        reader.Attach(&cells, nullptr);
        ASSERT_EQ(reader.Load(path, true), LoadOutcome::Loaded);
        needed = reader.Table().bytes;
        EXPECT_GT(needed, CellTable::EstimatedBytes(501, 502) + log.size());
        EXPECT_GE(needed, 501u * 502u * 4u);
        // Without a limit of its own a load may take what the system leaves it, at most half
        // of the physical memory.
        EXPECT_EQ(reader.Table().limit, MemoryLimitForTables().bytes);
        EXPECT_LE(reader.Table().limit, PhysicalMemoryBytes() / 2);
        EXPECT_GT(PhysicalMemoryBytes(), 0u);
    }
    const struct {
        std::uint64_t limit;
        LoadOutcome outcome;
    } cases[] = {{needed - 1, LoadOutcome::TooLarge}, {needed, LoadOutcome::Loaded}};
    for (const auto& c : cases) {
        CellStore cells;
        FillPrevious(cells);
        CAdifReader reader;
        reader.Attach(&cells, nullptr);
        reader.SetMemoryLimit(c.limit);
        ASSERT_EQ(reader.Load(path, true), c.outcome) << c.limit;
        const TableSize& table = reader.Table();
        EXPECT_EQ(table.rows, 501);
        EXPECT_EQ(table.columns, 502);
        EXPECT_EQ(table.bytes, needed);
        EXPECT_EQ(table.limit, c.limit);
        const auto t = cells.Read();
        if (c.outcome == LoadOutcome::TooLarge) {
            EXPECT_EQ(t->GetItemText(1, 0), "kept");
            EXPECT_EQ(LoadFailureReason(c.outcome, 0, table),
                      "its table of 501 rows and 502 columns would take about " +
                          MemoryText(needed) + " of memory, more than the " +
                          MemoryText(needed - 1) +
                          " that a table may take on this computer (the limit set for it)");
        } else {
            EXPECT_EQ(t->GetColumnCount(), 501);  // before the "Line" column
        }
    }
}

TEST(CellTable, EstimatesAreOfEveryCellAndStopAtTheLargestNumber) {
    const std::uint64_t kAll = ~std::uint64_t{0};
    EXPECT_GE(CellTable::EstimatedBytes(1000001, 50), 1000001u * 50u * 4u);
    EXPECT_LT(CellTable::EstimatedBytes(1000001, 50), 1000001u * 50u * 5u);
    EXPECT_GE(CellTable::EstimatedBytes(20001, 20001), 20001u * 20001u * 4u);
    EXPECT_EQ(CellTable::EstimatedBytes(std::uint64_t{1} << 31, std::uint64_t{1} << 40), kAll);
    EXPECT_EQ(CellTable::EstimatedBytes(kAll, 1), kAll);
    EXPECT_EQ(CellTable::EstimatedBytes(0, 0), 0u);
}

TEST(AdifReader, BadInputNeverCrashes) {
    std::mt19937 random(7);
    std::string binary(200000, '\0');
    for (char& c : binary) c = static_cast<char>(random());
    const std::string cases[] = {
        binary,
        std::string("<CALL:4>W1\0W<EOR>\0\0<EOR>", 24),
        "<CALL:999999999>W1AW<EOR>",
        std::string(3 << 20, 'x') + "<CALL:4>W1AW<EOR>" + std::string(3 << 20, 'y'),  // one long line
        std::string(100000, '<'),
        std::string(100000, '\r') + "<A:1>x<EOR>",
        "<EOR><EOR><EOH><EOH>",
    };
    TempDir dir;
    for (const std::string& content : cases) {
        CellStore cells;
        CAdifReader reader;
        reader.Attach(&cells, nullptr);
        const LoadOutcome result = reader.Load(dir.File("bad.adi", content), true);
        EXPECT_TRUE(result == LoadOutcome::Loaded || result == LoadOutcome::NoRecords);
    }
}

TEST(AdifReader, OneLongLineStillSplitsIntoItsRecords) {
    std::string line = "<EOH>";
    for (int i = 0; i < 20000; ++i) line += "<CALL:6>K" + std::to_string(10000 + i) + "<EOR> ";
    TempDir dir;
    CellStore cells;
    CAdifReader reader;
    reader.Attach(&cells, nullptr);
    ASSERT_EQ(reader.Load(dir.File("line.adi", line), true), LoadOutcome::Loaded);
    auto t = cells.Read();
    EXPECT_EQ(t->GetRowCount(), 20001);
    EXPECT_EQ(t->GetItemText(20000, 0), "K29999");
}

// The result and table of a load with the given parallelism.
struct Loaded {
    LoadOutcome result;
    std::vector<std::vector<std::string>> table;
};
Loaded LoadWith(const std::string& path, unsigned threads, std::uint64_t minimumPartBytes,
                std::size_t bufferBytes = 0) {
    CellStore cells;
    CAdifReader reader;
    reader.Attach(&cells, nullptr);
    reader.SetParallelism(threads, minimumPartBytes);
    reader.SetReadBufferBytes(bufferBytes);
    const LoadOutcome result = reader.Load(path, true);
    return {result, RowsOf(*cells.Read())};
}

// A file read in parts on several threads gives the table of reading it in one go.
TEST(AdifReader, ReadingInPartsGivesTheSameTable) {
    const char* pieces[] = {"<CALL:4>W1AW", "<call:5>DL1AB", " <MODE:2>CW", "<EOR>", "<eor>", "\n",
                            "\r\n", "  ", "<EOH>", "<RST:3>599", "<NOTE:7>a\rb c", "<", "x:", ">",
                            "<EOR>\n", "<EOR>  \n", "<APP_X_EOF>", "\t\n", "\n\n", "<NAME:4>J\xC3\xB6rg ",
                            "<QTH:3>M\xC3\xBCnchen"};
    std::mt19937 random(5);
    TempDir dir;
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const int n = 50 + static_cast<int>(random() % 400);
        for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
        const std::string path = dir.File("parts.adi", text);
        const Loaded whole = LoadWith(path, 1, 1);
        // In parts, and with lines cut into pieces of a few bytes.
        for (const std::size_t buffer : {std::size_t{0}, std::size_t{2}, std::size_t{7}}) {
            const Loaded inParts = LoadWith(path, 6, 16, buffer);
            ASSERT_EQ(whole.result, inParts.result) << text << " / " << buffer;
            ASSERT_EQ(whole.table, inParts.table) << text << " / " << buffer;
        }
    }
}

// The second pass keeps the line ends inside its chunks, yet must see the records the first
// pass counted, also where a line end falls inside a marker or a tag; and its chunks are the
// bytes of the file.
TEST(RecordChunker, BothPassesSeeTheSameRecords) {
    // Blanks before a line end too: both passes take them off the line that starts a chunk,
    // so "<EO \nR>" ends a record in both.
    const char* pieces[] = {"<CALL:4>W1AW", "<EO", "R>", "<E", "OH>", "<EOR>", "<eoh>", "\n", "\r\n",
                            "<", ":1>", "x", "<A", "<EOR>\r\n", "<B:2>\r\ny", " ", "\t", "\r"};
    std::mt19937 random(17);
    TempDir dir;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int n = static_cast<int>(random() % 60);
        for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
        const std::string path = dir.File("chunks.adi", text);
        std::vector<std::vector<bool>> records(2);
        for (const bool firstPass : {true, false}) {
            AdifFile file;
            if (file.Open(path) != AdifFile::OpenResult::Opened) break;
            file.SetBufferSize(firstPass ? 0 : 3);  // lines in pieces in the second pass only
            RecordChunker chunker(file, firstPass);
            std::string_view chunk;
            while (chunker.Next(chunk)) {
                // Pieces may add an empty chunk at the end, which is no record.
                if (!chunk.empty()) records[firstPass ? 0 : 1].push_back(chunker.IsRecord());
                if (!firstPass && !chunk.empty()) {
                    ASSERT_NE(text.find(chunk), std::string::npos) << text << " / " << chunk;
                }
            }
        }
        ASSERT_EQ(records[0], records[1]) << text;
    }
}

// A record end broken by a blank and a line break ends the record in both passes: no QSO
// is lost, none is made up, read in one part or several, in lines or in pieces.
TEST(AdifReader, ARecordEndBrokenByABlankAndALineBreakEndsTheRecord) {
    TempDir dir;
    const std::string path =
        dir.File("broken.adi", "<CALL:4>K1AA <BAND:3>20M <MODE:2>CW <EO \nR><CALL:4>K2BB "
                               "<BAND:3>40M <MODE:2>CW<EOR>\n<CALL:4>K3CC <BAND:3>80M <MODE:2>CW<EOR>\n");
    const std::vector<std::vector<std::string>> expected = {
        {"CALL", "BAND", "MODE"}, {"K1AA", "20M", "CW"}, {"K2BB", "40M", "CW"}, {"K3CC", "80M", "CW"}};
    for (const std::size_t buffer : {std::size_t{0}, std::size_t{2}, std::size_t{5}}) {
        for (const unsigned threads : {1u, 3u}) {
            const Loaded loaded = LoadWith(path, threads, 8, buffer);
            EXPECT_EQ(loaded.result, LoadOutcome::Loaded) << threads << " / " << buffer;
            EXPECT_EQ(loaded.table, expected) << threads << " / " << buffer;
        }
    }
}

// A log that separates its records by CR alone is read in parts like any other, and as the
// same log with LF.
TEST(AdifReader, ALogWithCrAloneBetweenRecordsIsReadInParts) {
    std::string lf, cr;
    for (int i = 0; i < 3000; ++i) {
        const std::string record = "<CALL:6>DL" + std::to_string(1000 + i) + " <BAND:3>20M <EOR>";
        lf += record + "\n";
        cr += record + "\r";
    }
    TempDir dir;
    const std::string crPath = dir.File("cr.adi", cr);
    AdifFile file;
    ASSERT_EQ(file.Open(crPath), AdifFile::OpenResult::Opened);
    EXPECT_EQ(SplitAtRecordEnds(file, 4, 1000).size(), 4u);
    const Loaded withLf = LoadWith(dir.File("lf.adi", lf), 1, 1);
    ASSERT_EQ(withLf.table.size(), 3001u);
    for (const std::size_t buffer : {std::size_t{0}, std::size_t{100}}) {
        const Loaded withCr = LoadWith(crPath, 4, 1000, buffer);
        EXPECT_EQ(withCr.result, LoadOutcome::Loaded);
        EXPECT_EQ(withCr.table, withLf.table) << buffer;
    }
}

// The processor time a load takes, the least of a few runs.
double LoadSeconds(const std::string& path, unsigned threads = 1, std::uint64_t minimumPartBytes = 0) {
    double least = 1e9;
    for (int run = 0; run < 3; ++run) {
        CellStore cells;
        CAdifReader reader;
        reader.Attach(&cells, nullptr);
        reader.SetParallelism(threads, minimumPartBytes);
        const std::clock_t start = std::clock();
        EXPECT_TRUE(IsLoaded(reader.Load(path, true)));
        least = std::min(least, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }
    return least;
}

// Inputs whose cost once grew with the square of their size, or far beyond their bytes, cost
// what their bytes do: four times the input takes about four times the time (at most 8 here,
// against 16 for a square), and line feeds where the file is cut into parts cost little more
// than the records of an ordinary log of the same size.
TEST(AdifReader, HostileInputsCostWhatTheirBytesCost) {
    TempDir dir;
    // One record of n fields, each declaring a length far beyond the record.
    const auto longLengths = [](int n) {
        std::string log;
        for (int i = 0; i < n; ++i) log += "<F" + std::to_string(i % 50) + ":99999999>v";
        return log + "<EOR>\n";
    };
    const double small = LoadSeconds(dir.File("lengths1.adi", longLengths(20000)));
    const double large = LoadSeconds(dir.File("lengths4.adi", longLengths(80000)));
    EXPECT_LT(large, 8 * small + 0.05) << small << " s, then " << large << " s";

    // Eight parts, each a run of line feeds and then one record, against an ordinary log.
    std::string feeds, ordinary;
    for (int part = 0; part < 8; ++part)
        feeds += std::string(100000, '\n') + "<CALL:4>W1AW<EOR>\n";
    while (ordinary.size() < feeds.size()) ordinary += "<CALL:4>W1AW <BAND:3>20M <MODE:2>CW <EOR>\n";
    const double withFeeds = LoadSeconds(dir.File("feeds.adi", feeds), 8, 1000);
    const double plain = LoadSeconds(dir.File("ordinary.adi", ordinary), 8, 1000);
    EXPECT_LT(withFeeds, 20 * plain + 0.05) << plain << " s, then " << withFeeds << " s";
}

// A stop is seen inside one chunk of millions of lines, in either pass; a chunk too long for
// the memory ends the load as too large before the grid changes.
TEST(AdifReader, AStopIsSeenInsideAChunkOfMillionsOfLines) {
    TempDir dir;
    const std::string path =
        dir.File("feeds.adi", "<CALL:4>W1AW<COMMENT:9>" + std::string(4000000, '\n') + "<EOR>\n");
    for (const std::size_t pass : {std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(pass);
        // Stops at the third question of the pass (the first pass has its label only after the
        // chunk): once per chunk would be once in all.
        struct StopInPass : RecordingProgress {
            std::size_t labelsInPass = 0;
            mutable int asked = 0;
            bool StopRequested() const override { return labels.size() == labelsInPass && ++asked > 2; }
        } progress;
        progress.labelsInPass = pass == 1 ? 0 : 2;
        CellStore cells;
        FillPrevious(cells);
        CAdifReader reader;
        reader.Attach(&cells, &progress);
        EXPECT_EQ(reader.Load(path, true), pass == 1 ? LoadOutcome::Stopped : LoadOutcome::StoppedPartway);
    }
    CellStore cells;
    FillPrevious(cells);
    CAdifReader reader;
    reader.Attach(&cells, nullptr);
    reader.SetMemoryLimit(4u << 20);  // a chunk may take a megabyte of it
    ASSERT_EQ(reader.Load(path, true), LoadOutcome::TooLarge);
    EXPECT_TRUE(reader.Table().recordTooLong);
    EXPECT_EQ(cells.Read()->GetItemText(1, 0), "kept");
}

// A blank line after a record's line belongs to the next chunk, where the first pass trims
// the line that starts the chunk, not the line after the blank: so no part may start after
// the blank line. Here the wanted split position falls on it.
TEST(AdifReader, NoPartStartsAfterABlankLine) {
    std::string text = std::string(40, ' ') + "<A:1>x<EOR>\n\n<B\t\n:1>y<EOR>\n";
    text += std::string(104 - text.size() - 1, ' ') + "\n";
    TempDir dir;
    const std::string path = dir.File("blank.adi", text);
    const Loaded whole = LoadWith(path, 1, 1), inParts = LoadWith(path, 2, 52);
    ASSERT_EQ(whole.result, LoadOutcome::Loaded);
    ASSERT_EQ(inParts.result, LoadOutcome::Loaded);
    EXPECT_EQ(whole.table[0], (std::vector<std::string>{"A", "B\t"}));
    EXPECT_EQ(whole.table, inParts.table);
}

// A part that starts after a CR alone starts inside the line of the record end before it:
// the rest of that line and the line after it lose their trailing blanks, as they do when the
// file is read in one go. Here the wanted split position falls on the CR, and the blank
// after "<B" decides the field's name.
TEST(AdifReader, APartThatStartsAfterACrAloneTrimsAsTheWholeFileDoes) {
    std::string text = std::string(41, ' ') + "<A:1>x<EOR>\r  \n<B \n:1>y<EOR>\n";
    text += std::string(104 - text.size() - 1, ' ') + "\n";
    TempDir dir;
    const std::string path = dir.File("cr.adi", text);
    AdifFile file;
    ASSERT_EQ(file.Open(path), AdifFile::OpenResult::Opened);
    const auto segments = SplitAtRecordEnds(file, 2, 52);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[1].begin, 53u);
    EXPECT_TRUE(segments[1].insideLine);
    const Loaded whole = LoadWith(path, 1, 1), inParts = LoadWith(path, 2, 52);
    ASSERT_EQ(whole.result, LoadOutcome::Loaded);
    EXPECT_EQ(whole.table[0], (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(whole.table, inParts.table);
}

// The second pass finds all fields with one scan of each record; it must give exactly the
// values that ExtractField gives field by field.
TEST(TagLocator, FindsWhatExtractFieldFinds) {
    const char* pieces[] = {"<CALL:4>", "<call:3>", "W1AW", "<MODE:2>", "CW", "<EOR>", "<",
                            ">", ":", "<RST:", "5>", "599 ", "<NOTE:9>", "x\ry", " ", "<MODE:",
                            "<A:B:1>", "<A:", "<QSO_DATE:8:D>", "20240115", "<Call:12>", "\r"};
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        std::string chunk;
        const int n = static_cast<int>(random() % 40);
        for (int i = 0; i < n; ++i) chunk += pieces[random() % std::size(pieces)];
        FieldNames names;
        names.CollectFrom(chunk);
        names.Add("NOTE");
        names.Add("ABSENT");
        TagLocator locator(names);
        const auto& tags = locator.Locate(chunk);
        for (std::size_t i = 0; i < names.Count(); ++i) {
            std::string expected;
            const bool found = ExtractField(chunk, names.Name(i), /*stripBrackets=*/true, expected);
            std::string scratch;
            std::string_view value;
            const bool located = tags[i].pos != std::string_view::npos &&
                                 adif::ValueAt(chunk, tags[i].pos, tags[i].keyLength, true, scratch, value);
            ASSERT_EQ(located, found) << chunk << " / " << names.Name(i);
            if (found) {
                ASSERT_EQ(std::string(value), expected) << chunk << " / " << names.Name(i);
            }
        }
    }
}

// The walk that reads each value as it meets the tag must give what Locate and ValueAt give:
// the same fields in the same order, values and what was mended, and the same repeats, from
// chunk to chunk of one locator. Pieces put the plain values' edges next to each other:
// bytes that need the full reading (":", ">", "<", UTF-8) just inside or outside a length,
// lengths past the end, of no digits, of 18 and 19 digits, line ends closing a value.
TEST(TagLocator, ReadingValuesInTheWalkGivesWhatValueAtGives) {
    const char* pieces[] = {"<CALL:4>", "<call:3>", "W1AW", "<MODE:2>", "CW", "<EOR>", "<", ">", ":",
                            "<RST:", "5>", "599 ", "<NOTE:9>", "x\ry", " ", "<MODE:", "<A:B:1>", "<A:",
                            "<QSO_DATE:8:D>", "20240115", "<Call:12>", "\r", "\n", "\r\n", "<A:0>",
                            "<A:1>", "<NOTE:000000000000000004>", "<NOTE:0000000000000000004>",
                            "<NAME:5>J\xC3\xB6rg", "\xE2\x82\xAC", "12:30", "a>b", "<NOTE:2>",
                            "<NOTE:99999999999999999999>", "<NOTE:9999999999999999999>", "<EOH>"};
    std::mt19937 random(23);
    for (const bool strip : {true, false}) {
        FieldNames names;
        std::vector<std::string> chunks;
        for (int round = 0; round < 3000; ++round) {
            std::string chunk;
            const int n = static_cast<int>(random() % 40);
            for (int i = 0; i < n; ++i) chunk += pieces[random() % std::size(pieces)];
            names.CollectFrom(chunk);
            chunks.push_back(chunk);
        }
        TagLocator walking(names), locating(names);
        for (const std::string& chunk : chunks) {
            struct Field {
                std::size_t index;
                std::string value;
                adif::ValueRead read;
            };
            std::vector<Field> walked, expected;
            std::string scratch;
            TagMarks marks;
            marks.Build(chunk);
            walking.ReadFields(chunk, marks, strip, scratch,
                               [&](std::size_t i, std::string_view value, const adif::ValueRead& read) {
                                   walked.push_back({i, std::string(value), read});
                               });
            const auto& tags = locating.Locate(chunk);
            for (const std::size_t i : locating.Present()) {
                std::string_view value;
                adif::ValueRead read;
                adif::ValueAt(chunk, tags[i].pos, tags[i].keyLength, strip, scratch, value, &read);
                expected.push_back({i, std::string(value), read});
            }
            ASSERT_EQ(walked.size(), expected.size()) << chunk;
            for (std::size_t k = 0; k < walked.size(); ++k) {
                ASSERT_EQ(walked[k].index, expected[k].index) << chunk;
                ASSERT_EQ(walked[k].value, expected[k].value) << chunk << " / " << names.Name(walked[k].index);
                ASSERT_EQ(walked[k].read.type, expected[k].read.type) << chunk;
                ASSERT_EQ(walked[k].read.mend, expected[k].read.mend) << chunk << " / " << names.Name(walked[k].index);
                ASSERT_EQ(walked[k].read.declared, expected[k].read.declared) << chunk;
            }
            ASSERT_EQ(walking.Repeats().size(), locating.Repeats().size()) << chunk;
            for (std::size_t k = 0; k < walking.Repeats().size(); ++k) {
                ASSERT_EQ(walking.Repeats()[k].index, locating.Repeats()[k].index) << chunk;
                ASSERT_EQ(walking.Repeats()[k].tag.pos, locating.Repeats()[k].tag.pos) << chunk;
                ASSERT_EQ(walking.Repeats()[k].tag.keyLength, locating.Repeats()[k].tag.keyLength) << chunk;
            }
        }
    }
}

}  // namespace
