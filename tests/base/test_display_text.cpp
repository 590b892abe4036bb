// Cell bytes as a person sees them: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/DisplayText.h"

namespace {

TEST(DisplayText, Utf8IsRecognisedStrictly) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"\xC3\xA6r\xC3\xB8", true},             // ær0
        {"\xE2\x82\xAC", true},                   // euro sign
        {"\xF0\x9F\x93\xBB", true},               // radio, four bytes
        {"\xF4\x8F\xBF\xBF", true},               // U+10FFFF
        {"\xC6r\xF8", false},                     // Windows-1252
        {"\xC0\xAF", false},                      // overlong
        {"\xE0\x80\xAF", false},                  // overlong, three bytes
        {"\xED\xA0\x80", false},                  // a surrogate
        {"\xF4\x90\x80\x80", false},              // above U+10FFFF
        {"\xE2\x82", false},                      // cut short
        {"\x80", false},                          // a lone continuation byte
        {"\xF5\x80\x80\x80", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(DisplayText, InvalidUtf8ReadsAsWindows1252) {
    EXPECT_EQ(TextFromBytes("\xC3\xA6r\xC3\xB8"), QString::fromUtf8("\xC3\xA6r\xC3\xB8"));
    EXPECT_EQ(TextFromBytes("\xC6r\xF8sk\xF8"
                            "bing"),
              QString::fromUtf8("\xC3\x86r\xC3\xB8sk\xC3\xB8"
                                "bing"));
    // The bytes where the code page differs from Latin-1, and one it leaves undefined.
    EXPECT_EQ(TextFromBytes("\x80\x85\x93\x94\x99\x9F\x81"),
              QString::fromUtf8(
                  "\xE2\x82\xAC\xE2\x80\xA6\xE2\x80\x9C\xE2\x80\x9D\xE2\x84\xA2\xC5\xB8\xC2\x81"));
    EXPECT_EQ(TextFromBytes(std::string("a\0b", 3)).size(), 3);
}

// The UTF-8 a find compares with is that of the text shown: every single byte, and texts that
// are and are not valid UTF-8.
TEST(DisplayText, ShownUtf8IsTheTextShown) {
    std::vector<std::string> texts = {"", "K1ABC", "M\xC3\xBCller", "M\xFCller", "\xC3\xBC\xFC",
                                      std::string("a\0\x80", 3)};
    for (int byte = 0; byte < 256; ++byte)
        texts.emplace_back(1, static_cast<char>(byte));
    std::string shown;
    for (const std::string& text : texts) {
        ShownUtf8(text, shown);
        EXPECT_EQ(shown, BytesFromText(TextFromBytes(text))) << text;
    }
}

TEST(DisplayText, TypedTextBecomesUtf8) {
    EXPECT_EQ(BytesFromText(QString::fromUtf8("\xC3\xA6r\xC3\xB8")), "\xC3\xA6r\xC3\xB8");
    EXPECT_EQ(BytesFromText("K1ABC"), "K1ABC");
}

}  // namespace
