// Numbers in cell texts: the comma rule, atof/atol reading, and independence of the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "base/CellNumbers.h"

namespace {

TEST(CellNumbers, ReadsAsAtofAfterTheCommaRule) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"14,074", 14.074}, {"14.074", 14.074}, {"1,234.5", 1.234}, {" 21.2", 21.2},
        {"7.1 MHz", 7.1},   {"N/A", 0},         {"", 0},            {"-3.5e2x", -350},
        {"5NN", 5},         {"+.5", 0.5},       {"\t\n12", 12},     {"1e", 1},
        // Decimal only: the C library's hexadecimal forms read as the zero they start with.
        {"0x0E", 0},        {" -0X1p4", 0},     {"0x", 0},          {"00x5", 0},
        {"10x5", 10},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReadCellNumber(c.text), c.value) << c.text;
}

TEST(CellNumbers, IgnoresTheUsersDecimalSeparator) {
    // A locale with a decimal comma must not change how "14.074" reads.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_DOUBLE_EQ(ReadDouble("14.074"), 14.074);
    EXPECT_DOUBLE_EQ(ReadCellNumber("14,074"), 14.074);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(CellNumbers, LongTextsAreReadWhole) {
    const std::string text = std::string(100, ' ') + "42.5";
    EXPECT_DOUBLE_EQ(ReadDouble(text), 42.5);
}

TEST(CellNumbers, IntegersAsAtolWithOverflowReported) {
    bool overflow = true;
    EXPECT_EQ(ReadInteger("  -12abc", &overflow), -12);
    EXPECT_FALSE(overflow);
    EXPECT_EQ(ReadInteger("+7"), 7);
    EXPECT_EQ(ReadInteger("x9"), 0);
    EXPECT_EQ(ReadInteger("-0"), 0);
    EXPECT_EQ(ReadInteger("99999999999999999999", &overflow), std::numeric_limits<long long>::max());
    EXPECT_TRUE(overflow);
    EXPECT_EQ(ReadInteger("-99999999999999999999"), std::numeric_limits<long long>::min());
}

}  // namespace
