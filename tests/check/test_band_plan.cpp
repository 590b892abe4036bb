// The band plan: frequency texts to band names.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

#include "check/BandPlan.h"

namespace {

// Enough digits to read back as the same double (the test runs in the "C" locale).
std::string Exact(double value) {
    // The longest "%.17g" text has 24 characters, such as -1.7976931348623157e+308, so 32 bytes
    // hold it with its end.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Texts count as MHz: "14074" falls between 3CM, which ends at 10500, and 1.25CM, which begins at
// 24000. Exponents are read too: "1.4e2" is 140, below 2M, while "1.44e2" is 144, its lower limit.
TEST(BandPlan, FrequencyTexts) {
    const struct {
        const char* text;
        const char* band;
    } cases[] = {
        {"14,074", "20M"},  {"14.074", "20M"}, {"14.35", "20M"},    {"14.3501", ""},
        {"1.8", "160M"},    {"2", "160M"},     {"0.1365", "2190M"}, {"14074", ""},
        {"0.475", ""},      {"", ""},          {"N/A", ""},         {"0", ""},
        {"7.1 MHz", "40M"}, {"1,234.5", ""},   {" 21.2", "15M"},    {"-14.074", ""},
        {"1296", "23CM"},   {"5.3305", "60M"}, {"1.4e2", ""},       {"1.44e2", "2M"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BandFromFrequency(c.text), c.band) << '"' << c.text << '"';
}

TEST(BandPlan, LimitsAreInclusive) {
    // The limits as decimal texts, written out apart from the table in the code.
    const struct {
        const char* band;
        const char* from;
        const char* to;
    } limits[] = {
        {"160M", "1.8", "2.0"},      {"80M", "3.5", "4.0"},       {"40M", "7.0", "7.3"},
        {"20M", "14.0", "14.35"},    {"15M", "21.0", "21.45"},    {"10M", "28.0", "29.7"},
        {"6M", "50.0", "54.0"},      {"4M", "70.0", "71.0"},      {"2190M", "0.136", "0.137"},
        {"560M", "0.501", "0.504"},  {"60M", "5.102", "5.5"},     {"30M", "10.0", "10.15"},
        {"17M", "18.068", "18.168"}, {"12M", "24.89", "24.99"},   {"2M", "144", "148"},
        {"1.25M", "222", "225"},     {"70CM", "420", "450"},      {"33CM", "902", "928"},
        {"23CM", "1240", "1300"},    {"13CM", "2300", "2450"},    {"9CM", "3300", "3500"},
        {"6CM", "5650", "5925"},     {"3CM", "10000", "10500"},   {"1.25CM", "24000", "24250"},
        {"6MM", "47000", "47200"},   {"4MM", "75500", "81000"},   {"2.5MM", "119980", "120020"},
        {"2MM", "142000", "149000"}, {"1MM", "241000", "250000"},
    };
    // The loop indexes both tables with one counter, so a difference in size has to end the test
    // here. The order of the rows must agree as well.
    ASSERT_EQ(BandPlan.size(), std::size(limits));
    for (std::size_t i = 0; i < BandPlan.size(); ++i) {
        const auto& l = limits[i];
        EXPECT_EQ(BandPlan[i].band, l.band) << i;
        EXPECT_EQ(BandFromFrequency(l.from), l.band);
        EXPECT_EQ(BandFromFrequency(l.to), l.band);
        // The nearest doubles outside the limits are no longer this band.
        EXPECT_EQ(BandFromFrequency(Exact(std::nextafter(BandPlan[i].from, 0.0))), "");
        // One double upwards, as every limit lies below 1e9. With fewer digits the text could
        // round back to the limit itself. An empty answer also requires that no other band begins
        // right there.
        EXPECT_EQ(BandFromFrequency(Exact(std::nextafter(BandPlan[i].to, 1e9))), "");
    }
}

TEST(BandPlan, IgnoresTheUsersDecimalSeparator) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = old ? old : "C";
    // A failed setlocale changes nothing, so the skip has no locale to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(BandFromFrequency("14.074"), "20M");
    EXPECT_EQ(BandFromFrequency("7,1"), "40M");
    // The locale belongs to the whole process, and Exact's snprintf would write a decimal comma
    // under it. A failed EXPECT does not return, so this line is still reached.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
