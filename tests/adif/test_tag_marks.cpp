// The reader's wide scans against its plain one: the marks of a chunk, the names collected
// and the values read through them, and the names resolved by their spelling.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "adif/AdifText.h"
#include "adif/FieldNames.h"
#include "adif/TagMarks.h"

namespace {

constexpr TagMarks::Scan kScans[] = {TagMarks::Scan::Plain, TagMarks::Scan::Sse2, TagMarks::Scan::Avx2};

// Texts of every length around the scans' block sizes, from bytes that a scan must tell apart
// (the marked ones, their neighbours in the code table, and the bytes above 0x7F).
std::vector<std::string> RandomTexts(unsigned seed, int count) {
    const char bytes[] = {'<', ':', '>', ';', '=', '=', '9', 'a', 'E', ' ', '\n', '\0', '\x7F', '\x80',
                          '\xC3', '\xFF', '\xBC'};
    std::mt19937 random(seed);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text(random() % 200, ' ');
        for (char& c : text) c = bytes[random() % sizeof bytes];
        texts.push_back(text);
    }
    return texts;
}

TEST(TagMarks, ThePlainScanMarksEveryTagByteAndNoOther) {
    for (const std::string& text : RandomTexts(3, 300)) {
        TagMarks marks;
        marks.Build(text, TagMarks::Scan::Plain);
        ASSERT_EQ(marks.Size(), text.size());
        for (std::size_t from = 0; from <= text.size(); ++from) {
            const std::size_t open = text.find('<', from), end = text.find_first_of(":<>", from);
            ASSERT_EQ(marks.NextOpen(from), open == std::string::npos ? text.size() : open) << from;
            ASSERT_EQ(marks.NextNameEnd(from), end == std::string::npos ? text.size() : end) << from;
            std::size_t stopOrWide = from;
            while (stopOrWide < text.size() && std::string_view(":<>").find(text[stopOrWide]) == std::string_view::npos &&
                   static_cast<unsigned char>(text[stopOrWide]) <= 0x7F)
                ++stopOrWide;
            ASSERT_EQ(marks.NextStopOrWide(from), stopOrWide) << from;
            for (std::size_t to = from; to <= text.size(); to += 7) {
                bool wide = false;
                for (std::size_t i = from; i < to; ++i) wide = wide || static_cast<unsigned char>(text[i]) > 0x7F;
                ASSERT_EQ(marks.AnyWide(from, to), wide) << from << " " << to;
            }
        }
        std::vector<std::size_t> opens;
        marks.ForEachOpen([&](std::size_t at) {
            opens.push_back(at);
            return true;
        });
        std::vector<std::size_t> expected;
        for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) expected.push_back(at);
        ASSERT_EQ(opens, expected);
    }
}

TEST(TagMarks, EveryWideScanTheCpuRunsMarksAsThePlainOne) {
    EXPECT_TRUE(TagMarks::Runs(TagMarks::Widest()));
    for (const std::string& text : RandomTexts(7, 2000)) {
        TagMarks plain;
        plain.Build(text, TagMarks::Scan::Plain);
        for (const TagMarks::Scan scan : kScans) {
            if (!TagMarks::Runs(scan)) continue;
            TagMarks wide;
            wide.Build(text, scan);
            ASSERT_TRUE(wide == plain) << static_cast<int>(scan) << ": " << text;
        }
        // A build reuses its blocks: what a longer text marked before must not stay.
        TagMarks reused;
        reused.Build(std::string(300, '<'));
        reused.Build(text);
        ASSERT_TRUE(reused == plain) << text;
    }
}

// Chunks of record pieces: tags in any letter case, brackets in values, names longer than a
// word, lengths that run into the next tag, values of UTF-8.
std::vector<std::string> RandomChunks(unsigned seed, int count) {
    const char* pieces[] = {"<CALL:4>", "<call:3>", "W1AW", "<MODE:2>", "CW", "<EOR>", "<", ">", ":",
                            "<RST:", "5>", "599 ", "<NOTE:9>", "x\ry", " ", "<MODE:", "<A:B:1>", "<A:",
                            "<QSO_DATE:8:D>", "20240115", "<Call:12>", "\r", "<NAME:5>J\xC3\xB6rg",
                            "<APP_LOGGER_QSO_IDENTIFIER:2>", "<app_logger_qso_identifiex:2>",
                            "<STATION_CALLSIGN:6>", "<Station_Callsign:1>", "\xE2\x82\xAC", "<:3>", "<eoh>"};
    std::mt19937 random(seed);
    std::vector<std::string> chunks;
    for (int round = 0; round < count; ++round) {
        std::string chunk;
        const int n = static_cast<int>(random() % 40);
        for (int i = 0; i < n; ++i) chunk += pieces[random() % std::size(pieces)];
        chunks.push_back(chunk);
    }
    return chunks;
}

TEST(FieldNames, CollectingThroughMarksFindsTheNamesOfThePlainScan) {
    FieldNames plain, marked;
    SpellingCache known;  // kept from chunk to chunk, as a pass keeps it
    TagMarks marks;
    for (const std::string& chunk : RandomChunks(13, 3000)) {
        plain.CollectFrom(chunk);
        marks.Build(chunk);
        marked.CollectFrom(chunk, marks, known);
        ASSERT_EQ(marked.Names(), plain.Names()) << chunk;
        for (std::size_t i = 0; i < plain.Count(); ++i) ASSERT_EQ(marked.Spelling(i), plain.Spelling(i));
    }
}

TEST(ValueAt, ThroughMarksReadsWhatTheByteScanReads) {
    TagMarks marks;
    for (const std::string& chunk : RandomChunks(19, 3000)) {
        marks.Build(chunk);
        for (std::size_t open = chunk.find('<'); open != std::string::npos; open = chunk.find('<', open + 1)) {
            const std::size_t colon = chunk.find(':', open);
            if (colon == std::string::npos) break;
            for (const bool strip : {false, true}) {
                std::string scratchPlain, scratchMarked;
                std::string_view plain, marked;
                adif::ValueRead readPlain, readMarked;
                const bool foundPlain =
                    adif::ValueAt(chunk, open, colon + 1 - open, strip, scratchPlain, plain, &readPlain);
                const bool foundMarked =
                    adif::ValueAt(chunk, open, colon + 1 - open, strip, scratchMarked, marked, &readMarked, &marks);
                ASSERT_EQ(foundMarked, foundPlain) << chunk << " @" << open;
                ASSERT_EQ(std::string(marked), std::string(plain)) << chunk << " @" << open << " " << strip;
                ASSERT_EQ(readMarked.type, readPlain.type);
                ASSERT_EQ(readMarked.mend, readPlain.mend) << chunk << " @" << open;
                ASSERT_EQ(readMarked.declared, readPlain.declared);
            }
        }
    }
}

// A spelling is found as Find finds it, also where names differ only in letter case, past
// their 16th byte, only in their middle byte or between their first and last eight; a name not listed yet is found once added.
TEST(SpellingCache, FindsWhatTheListFinds) {
    FieldNames names;
    const char* listed[] = {"A", "AB", "ABC", "AXC", "ABCD", "ABCDEFG", "ABCDEFGH", "ABCDEFGHIJKLMNOP",
                            "ABCDEFGHIJKLMNOPQ1", "ABCDEFGHIJKLMNOPQ2", "ABCDEFGHIJKLMNOPQRSTUVWXYZ_1",
                            "ABCDEFGH_X_ABCDEFGH"};
    for (const char* name : listed) names.Add(name);
    const char* asked[] = {"a", "Ab", "abc", "aXc", "ABCd", "abcdefg", "ABCDEFGh", "abcdefghijklmnop",
                           "abcdefghijklmnopq1", "ABCDEFGHIJKLMNOPQ2", "abcdefghijklmnopqrstuvwxyz_1",
                           "ABCDEFGHIJKLMNOPQ3", "AAC", "ABCDEFGHIJKLMNOPQRSTUVWXYZ_2", "", "ABCDE", "NEW",
                           "ABCDEFGH_X_abcdefgh", "ABCDEFGH_Y_abcdefgh"};
    SpellingCache known;
    for (int round = 0; round < 3; ++round) {
        for (const char* name : asked) ASSERT_EQ(known.Find(names, name), names.Find(name)) << name << " " << round;
        if (round == 0) names.Add("new");
    }
}

// More spellings than the cache has slots, asked in any order while the list grows: they push
// each other out and the slots are drawn anew again and again, and every answer stays the
// list's.
TEST(SpellingCache, AnswersAsTheListWhileSpellingsPushEachOtherOut) {
    FieldNames names;
    SpellingCache known;
    std::mt19937 random(31);
    for (int i = 0; i < 60000; ++i) {
        const std::string name = (random() % 2 ? "f" : "F") + std::to_string(random() % 3000);
        ASSERT_EQ(known.Find(names, name), names.Find(name)) << name << " " << i;
        if (i % 3 == 0) names.Add(name);
    }
}

}  // namespace
