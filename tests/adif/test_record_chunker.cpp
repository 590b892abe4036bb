// The record chunker's records handed out from the read buffer against the same file cut with
// every line joined: the same chunks, the same file bytes behind each, the same reading
// position after each, and the same halts; and the marks built in the scan for a record's end
// against those of the plain scan of the chunk.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "adif/AdifFile.h"
#include "adif/AdifText.h"
#include "adif/RecordChunker.h"
#include "adif/TagMarks.h"
#include "support/TempDir.h"

namespace {

struct Cut {
    std::string chunk;
    bool record;
    std::size_t fileBytes;
    std::uint64_t position;
    friend bool operator==(const Cut& a, const Cut& b) {
        return a.chunk == b.chunk && a.record == b.record && a.fileBytes == b.fileBytes && a.position == b.position;
    }
};

struct Cutting {
    std::vector<Cut> cuts;
    RecordChunker::Halt halt;
};

struct Way {
    bool firstPass;
    std::size_t buffer;      // 0: the default
    bool insideALine;        // the file begins inside a line
    std::size_t maxChunk;    // the longest chunk allowed
    int stopAfterQuestions;  // -1: never asked to stop
};

Cutting CutFile(const std::string& path, const Way& way, bool joinEveryLine) {
    AdifFile file;
    EXPECT_EQ(file.Open(path), AdifFile::OpenResult::Opened);
    file.SetBufferSize(way.buffer);
    int questions = 0;
    std::function<bool()> stop;
    if (way.stopAfterQuestions >= 0) stop = [&] { return ++questions > way.stopAfterQuestions; };
    RecordChunker chunker(file, way.firstPass, stop, way.maxChunk);
    if (way.insideALine) chunker.StartInsideALine();
    if (joinEveryLine) chunker.JoinEveryLine();
    Cutting cutting;
    std::string_view chunk;
    // The chunks taken from the buffer come with their marks, which must be those of the chunk.
    TagMarks marks, expected;
    while (chunker.Next(chunk, joinEveryLine ? nullptr : &marks)) {
        cutting.cuts.push_back({std::string(chunk), chunker.IsRecord(), chunker.ChunkFileBytes(), file.Position()});
        if (joinEveryLine) continue;
        expected.Build(chunk, TagMarks::Scan::Plain);
        EXPECT_TRUE(marks == expected) << chunk;
    }
    cutting.halt = chunker.Halted();
    return cutting;
}

std::string Describe(const Cutting& cutting) {
    std::string text;
    for (const Cut& cut : cutting.cuts)
        text += "[" + cut.chunk + "] " + (cut.record ? "record " : "") + std::to_string(cut.fileBytes) + " @" +
                std::to_string(cut.position) + "\n";
    return text + "halt " + std::to_string(static_cast<int>(cutting.halt));
}

// Records alone on their lines, with blanks and CRs around them and in them; several records
// on one line; records over several lines; headers before and inside lines; lines without
// records; a last line without its LF.
std::string RandomLog(std::mt19937& random) {
    const char* pieces[] = {"<CALL:4>W1AW", "<MODE:2>CW", " ", "\t", "\r", "\n", "\r\n", "<EOR>", "<eor>",
                            "<EOR>\n", "<EOR>\r\n", "<EOR> \t\r\n", "<EOH>", "<eoh>\n", "<EO", "R>", "<A:1>x",
                            "<EOR><CALL:3>K1A<EOR>\n", "<EOR> x\n", "<APP_X_EOF>", "<NOTE:9>a\rb\nc d "};
    std::string text;
    const int n = static_cast<int>(random() % 80);
    for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
    return text;
}

TEST(RecordChunker, RecordsTakenFromTheBufferAreThoseOfTheJoinedLines) {
    std::mt19937 random(23);
    TempDir dir;
    for (int round = 0; round < 1500; ++round) {
        std::string text = RandomLog(random);
        if (text.empty()) continue;
        // Some logs long enough for the stop to be asked (every few thousand lines).
        if (round % 100 == 0)
            for (const std::string piece = text + "\n"; text.size() < 200000;) text += piece;
        const std::string path = dir.File("cut.adi", text);
        const Way ways[] = {
            {true, 0, false, ~std::size_t{0}, -1},
            {false, 0, false, ~std::size_t{0}, -1},
            // Buffers that hold some lines whole and cut others, so that records lie across
            // the buffer's end.
            {true, 16 + random() % 48, false, ~std::size_t{0}, -1},
            {false, 16 + random() % 48, false, ~std::size_t{0}, -1},
            {false, 3, true, ~std::size_t{0}, -1},
            {true, 24, true, 40, -1},  // chunks too long halt the cutting
            {true, 0, false, ~std::size_t{0}, 0},  // a stop at the first question
            {false, 20, false, ~std::size_t{0}, 1},
        };
        for (const Way& way : ways) {
            const Cutting fromBuffer = CutFile(path, way, false), joined = CutFile(path, way, true);
            ASSERT_TRUE(fromBuffer.cuts == joined.cuts && fromBuffer.halt == joined.halt)
                << text << "\nbuffer " << way.buffer << (way.firstPass ? " first pass" : " second pass")
                << "\nfrom the buffer:\n" << Describe(fromBuffer) << "\njoined:\n" << Describe(joined);
        }
    }
}

// The scans for a record end in a line, the wide ones and the plain one, against the search in
// the line cut at its LF, on texts of every length around the scans' blocks, with markers
// across block ends and across LFs.
TEST(FindRecordEndInLine, FindsWhatTheSearchInTheLineFinds) {
    const char* pieces[] = {"<EOR>", "<eor>", "<EOH>", "<EoH>", "<EO", "R>", "\n", "<", ">", "x", "<A:1>", "E", "<EO\nR>"};
    std::mt19937 random(29);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int n = static_cast<int>(random() % 60);
        for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
        const std::string_view line = std::string_view(text).substr(0, text.find('\n'));
        bool expectedHeader;
        const std::size_t expected = adif::FindRecordEnd(line, 0, expectedHeader);
        for (const bool wide : {false, true}) {
            bool header;
            ASSERT_EQ(adif::FindRecordEndInLine(text, header, wide), expected) << text << " " << wide;
            ASSERT_EQ(header, expectedHeader) << text << " " << wide;
        }
    }
}

// The marks built in the scan for a record end against the plain marks of the text up to it,
// on texts of every length around the scans' blocks, with the record end or an LF anywhere.
TEST(TagMarks, BuiltUpToARecordEndAsThePlainScanOfTheRecord) {
    const char* pieces[] = {"<CALL:4>W1AW", "<EOR>", "<eor>", "<EOH>", "<EO", "R>", "\n", "<", ">", ":",
                            "x", "\xC3\xB6", " ", "<NOTES:20>", "0123456789abcdef"};
    std::mt19937 random(37);
    TagMarks marks, expected;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int n = static_cast<int>(random() % 50);
        for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
        bool header, expectedHeader;
        const std::size_t eor = marks.BuildToRecordEnd(text, header);
        ASSERT_EQ(eor, adif::FindRecordEndInLine(text, expectedHeader, false)) << text;
        ASSERT_EQ(header, expectedHeader) << text;
        if (eor == std::string_view::npos) continue;
        expected.Build(std::string_view(text).substr(0, eor + adif::kEndOfRecord.size()), TagMarks::Scan::Plain);
        ASSERT_TRUE(marks == expected) << text;
    }
}

}  // namespace
