// What the reader noticed of a file's structure, as the validation reports it: mended lengths,
// fields given twice, type indicators, text after the records, a last record without its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ValidationRun.h"

namespace {

using Lines = std::vector<std::string>;
using Kind = ReadNote::Kind;

// The findings of a log of three records (CALL, QSO_DATE, NAME, SWR, APP_X) with `notes`.
Lines Findings(const ReadNotes& notes) {
    CellStore log;
    FillLog(*log.Write(), {{{"CALL", "W1AW"}, {"QSO_DATE", "20240101"}, {"NAME", "J\xC3\xBCrg"}, {"SWR", "1.5"}, {"APP_X", "1"}},
                           {{"CALL", "W1AX"}, {"QSO_DATE", "20240102"}},
                           {{"CALL", "W1AY"}, {"QSO_DATE", "20240103"}}});
    return FindingLines(log, HeaderOf({{"USERDEF1", 'N', "SWR"}}), notes);
}

TEST(ReadNotes, TheReadersNotesAsFindings) {
    ReadNotes notes;
    notes.notes = {
        {Kind::LengthCut, 1, 1, 30, ""},
        {Kind::LengthInCharacters, 1, 3, 4, ""},
        {Kind::FieldTwice, 2, 1, 0, "K2XYZ"},
        {Kind::FieldTwice, 3, 2, 0, "20240103"},
        {Kind::RecordWithoutEnd, 3, -1, 0, ""},
        {Kind::TextAfterRecords, 0, -1, 0, "<EOF>"},
    };
    EXPECT_EQ(Findings(notes),
              (Lines{"0  text-after-records: The file goes on after its last record with text that is no record: <EOF>",
                     "1 CALL length-mended: CALL's declared length, 30, reaches over a tag inside it: the value was ended before the tag",
                     "1 NAME length-in-characters: NAME's declared length, 4, counts its characters, not its 5 bytes: the value was read by characters",
                     "1 NAME non-ascii: NAME J\xC3\xBCrg holds '\xC3\xBC', which is not ASCII",
                     "2 CALL field-twice: CALL is given twice in this record: the later value, K2XYZ, is not read",
                     "3  record-without-eor: The last record has no <EOR>: the file ends inside it (was it cut short?)",
                     "3 QSO_DATE field-repeated: QSO_DATE is given twice in this record, both times 20240103"}));
}

TEST(ReadNotes, TypeIndicatorsThatContradictTheFieldsType) {
    ReadNotes notes;
    notes.typeIndicators = {
        {2, 'D', 1, 3},  // QSO_DATE:D, right
        {2, 'N', 2, 1},  // QSO_DATE:N
        {1, 'S', 1, 3},  // CALL:S, right
        {1, 'X', 3, 1},  // an indicator ADIF does not know
        {4, 'N', 1, 1},  // SWR:N as its USERDEF says
        {4, 'D', 1, 1},  // SWR:D against it
        {5, 'D', 1, 1},  // APP_X: a program's own field has no type to contradict
    };
    EXPECT_EQ(Findings(notes),
              (Lines{"1 NAME non-ascii: NAME J\xC3\xBCrg holds '\xC3\xBC', which is not ASCII",
                     "1 SWR type-indicator: SWR's tags give it the type D (Date), but USERDEF1 declares it Number (1 record has it)",
                     "2 QSO_DATE type-indicator: QSO_DATE's tags give it the type N (Number), but QSO_DATE is a Date (1 record has it)",
                     "3 CALL type-indicator: CALL's tags give it the type X, which ADIF does not know (1 record has it)"}));

    // The fields that take more than one indicator.
    const struct {
        const char* field;
        const char* value;
        char indicator;
        bool fits;
    } cases[] = {
        {"DXCC", "291", 'N', true},    {"DXCC", "291", 'E', true},      {"BAND", "20m", 'N', false},
        {"BAND", "20m", 'S', true},    {"CQZ", "14", 'N', true},        {"CQZ", "14", 'S', false},
        {"NOTES", "x", 'M', true},     {"NOTES", "x", 'S', true},       {"CALL", "W1AW", 'E', false},
        {"SUBMODE", "FT4", 'E', true}, {"GRIDSQUARE", "FN42", 'S', true}, {"LAT", "N040 30.000", 'L', true},
        {"QSO_RANDOM", "Y", 'B', true}, {"QSO_RANDOM", "Y", 'S', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + ":" + c.indicator);
        CellStore log;
        FillLog(*log.Write(), {{{c.field, c.value}}});
        ReadNotes one;
        one.typeIndicators = {{1, c.indicator, 1, 1}};
        const Lines lines = FindingLines(log, {}, one);
        const bool contradicts = !lines.empty() && lines.back().find("type-indicator") != std::string::npos;
        EXPECT_EQ(!contradicts, c.fits) << (lines.empty() ? "" : lines.back());
    }
}

TEST(ReadNotes, AProgramsOwnEndMarkersAreNoText) {
    for (const char* markers : {"<APP_LoTW_EOF>", " <app_x_end>\r\n<APP_Y>"}) {
        ReadNotes notes;
        notes.notes = {{Kind::TextAfterRecords, 0, -1, 0, markers}};
        EXPECT_EQ(Findings(notes), (Lines{"1 NAME non-ascii: NAME J\xC3\xBCrg holds '\xC3\xBC', which is not ASCII"})) << markers;
    }
}

}  // namespace
