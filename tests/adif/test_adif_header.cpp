// The header of a file as the validator reads it: its fields, where it ends, when there is none.
#include <gtest/gtest.h>

#include <string>

#include "adif/AdifHeader.h"
#include "support/TempDir.h"

namespace {

TEST(AdifHeader, FieldsWithTheirTypes) {
    // Neither "<NOT A TAG>", which has no length, nor "<:3>", which has no name, gives a field, so
    // the eight bracketed pieces outside values leave six.
    const std::vector<AdifHeaderField> fields = ParseAdifHeader(
        "Exported by a logger <adif_ver:5>3.1.6 <USERDEF1:3:N>SWR\r\n"
        "<userdef2:21:e>ANTENNA,{YAGI,<LOOP>} <PROGRAMID:0> text <NOT A TAG> <:3>abc <C:9>x<Y:1>zzzz");
    // Stops the test here on a wrong count, since the indexes below would run past the end.
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[0].name, "ADIF_VER");
    // A tag without a type letter reports 0; given letters come back in upper case, as names do.
    EXPECT_EQ(fields[0].type, 0);
    EXPECT_EQ(fields[0].value, "3.1.6");
    EXPECT_EQ(fields[1].name, "USERDEF1");
    EXPECT_EQ(fields[1].type, 'N');
    EXPECT_EQ(fields[1].value, "SWR");
    EXPECT_EQ(fields[2].type, 'E');
    // The declared 21 bytes reach through the closing brace; "<LOOP>" has no length, so it does
    // not end the value.
    EXPECT_EQ(fields[2].value, "ANTENNA,{YAGI,<LOOP>}");  // brackets kept
    EXPECT_EQ(fields[3].name, "PROGRAMID");
    EXPECT_EQ(fields[3].value, "");
    // As in a record, a tag inside a value's bytes ends the value.
    EXPECT_EQ(fields[4].value, "x");
    EXPECT_EQ(fields[5].name, "Y");
    // Only the one declared byte is taken; the other three are skipped as text.
    EXPECT_EQ(fields[5].value, "z");
}

TEST(AdifHeader, WhereAHeaderIsAndIsNot) {
    TempDir dir;
    // The padded cases put 65533 and 65534 blanks first, so the 64 KiB mark falls just after "<US"
    // and "<E".
    const struct {
        const char* what;
        std::string text;
        // Kept apart from the field count, because a header may be present with no fields.
        bool present;
        std::size_t fields;
    } cases[] = {
        {"a header", "Log\n<ADIF_VER:5>3.1.6 <USERDEF1:3:N>SWR\n<EOH>\n<CALL:4>W1AW<EOR>\n", true, 2},
        {"in lower case", "<adif_ver:5>3.1.6<eoh><call:4>W1AW<eor>", true, 1},
        {"none at all", "<CALL:4>W1AW<EOR>\n", false, 0},
        {"an end of header after a record", "<CALL:4>W1AW<EOR><EOH><CALL:4>W1AX<EOR>", false, 0},
        {"an end of header across a block",
         std::string(64 * 1024 - 3, ' ') + "<USERDEF1:3:N>SWR<EOH><CALL:4>W1AW<EOR>", true, 1},
        {"a marker split by a block", std::string(64 * 1024 - 2, ' ') + "<EOH><CALL:4>W1AW<EOR>", true, 0},
        {"an empty file", "", false, 0},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("log" + std::to_string(i++) + ".adi", QByteArray::fromStdString(c.text));
        const AdifHeader header = ReadAdifHeader(path);
        EXPECT_EQ(header.present, c.present);
        EXPECT_EQ(header.fields.size(), c.fields);
    }
    EXPECT_FALSE(ReadAdifHeader(dir.Path() + "/missing.adi").present);
}

}  // namespace
