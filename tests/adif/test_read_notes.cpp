// What the reader notices of a file's structure while it reads it: the notes a load gives
// beside its table, by the table's rows and columns.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "adif/AdifReader.h"
#include "adif/LoadLog.h"
#include "base/JobProgress.h"
#include "support/TempDir.h"
#include "table/CellStore.h"

namespace {

// Each note as "ROW FIELD kind declared text".
std::vector<std::string> NotesOf(const std::string& text) {
    TempDir dir;
    CellStore cells;
    NoJobProgress progress;
    const LoadLogResult result = LoadLog(cells, dir.File("log.adi", QByteArray::fromStdString(text)), progress);
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and this
    // function returns the lines.
    EXPECT_TRUE(IsLoaded(result.outcome)) << text;
    const auto table = cells.Read();
    // Indexed by the numeric value of the note's kind, so the names must stay in the order of the
    // enum's values.
    static const char* const kKinds[] = {"cut", "past-end", "characters", "twice", "after-records", "no-end"};
    std::vector<std::string> lines;
    // A negative column marks a note about no single field and prints as "-"; otherwise row 0 of
    // the loaded table gives the column's name.
    for (const ReadNote& note : result.notes.notes)
        lines.push_back(std::to_string(note.row) + " " + (note.column >= 0 ? table->GetItemText(0, note.column) : "-") + " " +
                        kKinds[static_cast<int>(note.kind)] + " " + std::to_string(note.declared) + " " + note.text);
    // Type indicators are appended after all the notes, so they stand last in an expected list
    // whatever row they begin at.
    for (const TypeIndicatorUse& use : result.notes.typeIndicators)
        lines.push_back(std::to_string(use.firstRow) + " " + table->GetItemText(0, use.column) + " type " + use.indicator +
                        " " + std::to_string(use.records));
    return lines;
}

using Lines = std::vector<std::string>;

TEST(ReadNotes, WhatTheReaderNotices) {
    // Lengths count bytes: "J\xC3\xBCrgen" takes 7 bytes but has 6 characters, so NAME:6 gives
    // "characters". COMMENT:20 has only the 4 bytes "tnx " before the next tag, so it gives "cut"
    // with the declared 20. For a field given twice the text is the later value, and the note
    // comes even if both values are equal, as with BAND. Within a record the expected notes follow
    // the table's column order, not the order of the fields in the file.
    const struct {
        const char* what;
        const char* text;
        Lines notes;
    } cases[] = {
        {"a clean log", "<EOH><CALL:4>W1AW <BAND:3>20m <EOR>\n<CALL:4>W1AX <EOR>\n", {}},
        {"a field given twice", "<CALL:4>W1AW <BAND:3>20m <CALL:4>W1AX <EOR>\n<CALL:4>K1AB <BAND:3>20m <BAND:3>20m<EOR>",
         {"1 CALL twice 0 W1AX", "2 BAND twice 0 20m"}},
        {"a length that reaches over the next tag", "<COMMENT:20>tnx <QSL_VIA:4>BURO <EOR>",
         {"1 COMMENT cut 20 "}},
        {"a length of characters", "<NAME:6>J\xC3\xBCrgen <CALL:4>W1AW <EOR>", {"1 NAME characters 6 "}},
        {"a last record cut short", "<CALL:4>W1AW <EOR>\n<CALL:4>W1AX <NAME:9>Ed",
         {"2 NAME past-end 9 ", "2 - no-end 0 "}},
        {"type indicators", "<QSO_DATE:8:D>20240101 <CALL:4:s>W1AW <EOR>\n<QSO_DATE:8:D>20240102 <EOR>\n<QSO_DATE:8:N>20240103 <EOR>",
         {"1 QSO_DATE type D 2", "3 QSO_DATE type N 1", "1 CALL type S 1"}},
        {"fields out of their columns' order", "<CALL:4>W1AW <NAME:2>Ed <QSO_DATE:8>20240101 <BAND:3>20m <EOR>\n"
         "<BAND:3:S>20m <QSO_DATE:8:D>20240102 <NAME:9>Ed <CALL:20>W1AX <EOR>",
         {"2 CALL cut 20 ", "2 NAME cut 9 ", "2 QSO_DATE type D 1", "2 BAND type S 1"}},
        {"an end marker after the records", "<CALL:4>W1AW <EOR>\n<APP_LoTW_EOF>\n", {"0 - after-records 0 <APP_LoTW_EOF>"}},
        {"a summary after the records", "<CALL:4>W1AW <EOR>\nEnd of log: 1 QSO\r\n", {"0 - after-records 0 End of log: 1 QSO"}},
    };
    // A failing case doesn't end the loop; the trace names it by its description.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NotesOf(c.text), c.notes);
    }
}

// Each note of a reader's load, the reader's own columns.
std::vector<std::string> ReaderNotes(const std::string& path, unsigned threads, std::uint64_t minimumPartBytes,
                                     std::size_t bufferBytes = 0) {
    CellStore cells;
    CAdifReader reader;
    reader.Attach(&cells, nullptr);
    reader.SetParallelism(threads, minimumPartBytes);
    reader.SetReadBufferBytes(bufferBytes);
    reader.Load(path, true);
    // Taken after the load, which is what gathers them.
    const ReadNotes notes = reader.TakeNotes();
    std::vector<std::string> lines;
    for (const ReadNote& n : notes.notes)
        lines.push_back(std::to_string(n.row) + " " + std::to_string(n.column) + " " + std::to_string(static_cast<int>(n.kind)) +
                        " " + n.text);
    // The column, indicator and count are joined without blanks: column 0 with D in 2 records from
    // row 3 on reads "3 0D2". These lines are only compared with each other, never with a
    // written-out text.
    for (const TypeIndicatorUse& u : notes.typeIndicators)
        lines.push_back(std::to_string(u.firstRow) + " " + std::to_string(u.column) + u.indicator + std::to_string(u.records));
    return lines;
}

// A file read in parts on several threads, also with lines cut into pieces of a few bytes,
// gives the notes of reading it in one go.
TEST(ReadNotes, ReadingInPartsGivesTheSameNotes) {
    // Pieces that collide when strung together at random: CALL and MODE repeat within a record,
    // with and without type indicators, NOTE:9 declares more than its own one byte and so reaches
    // into whatever follows, and "\x8a" is a lone byte that is not valid UTF-8.
    const char* pieces[] = {"<CALL:4>W1AW", "<CALL:4:S>W1AX", "<MODE:2:E>CW", "<MODE:2:N>CW", "<EOR>\n", "<eor>\r\n",
                            "<NOTE:9>a", "<NAME:5>J\xC3\xBCrg ", " ", "\n", "<EOH>", "tail", "<EOR>\t", "\x8a"};
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(7);
    TempDir dir;
    std::size_t notes = 0;
    for (int round = 0; round < 100; ++round) {
        std::string text;
        const int n = 50 + static_cast<int>(random() % 400);
        for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
        const std::string path = dir.File("parts.adi", QByteArray::fromStdString(text));
        // The reference reading: one thread and the default buffer size argument.
        const std::vector<std::string> whole = ReaderNotes(path, 1, 1);
        // The small minimum of 16 bytes lets even a text of a few hundred bytes be split among the
        // 6 threads, so records and tags can lie across the borders of parts. Buffers of 2 and 7
        // bytes are shorter than a tag such as "<CALL:4>", so tags are cut as well.
        for (const std::size_t buffer : {std::size_t{0}, std::size_t{2}, std::size_t{7}})
            ASSERT_EQ(whole, ReaderNotes(path, 6, 16, buffer)) << text << " / " << buffer;
        notes += whole.size();
    }
    // Two empty lists would also compare equal, so the 100 rounds must yield more than ten lines
    // each on average.
    EXPECT_GT(notes, 1000u);  // the rounds had notes to compare
}

}  // namespace
