/*
 * Looks a frequency up in a fixed table by a linear scan, with both ends of a range belonging to
 * the band.
 */
#include "check/BandPlan.h"

#include "base/CellNumbers.h"

const std::array<BandPlanEntry, 29> BandPlan = {{
    {"160M", 1.8, 2.0},      {"80M", 3.5, 4.0},       {"40M", 7.0, 7.3},
    {"20M", 14.0, 14.35},    {"15M", 21.0, 21.45},    {"10M", 28.0, 29.7},
    {"6M", 50.0, 54.0},      {"4M", 70.0, 71.0},      {"2190M", 0.136, 0.137},
    {"560M", 0.501, 0.504},  {"60M", 5.102, 5.5},     {"30M", 10.0, 10.15},
    {"17M", 18.068, 18.168}, {"12M", 24.89, 24.99},   {"2M", 144, 148},
    {"1.25M", 222, 225},     {"70CM", 420, 450},      {"33CM", 902, 928},
    {"23CM", 1240, 1300},    {"13CM", 2300, 2450},    {"9CM", 3300, 3500},
    {"6CM", 5650, 5925},     {"3CM", 10000, 10500},   {"1.25CM", 24000, 24250},
    {"6MM", 47000, 47200},   {"4MM", 75500, 81000},   {"2.5MM", 119980, 120020},
    {"2MM", 142000, 149000}, {"1MM", 241000, 250000},
}};

// "14,074" is read as 14.074 and gives "20M"; 7.35 lies between 40M and 30M and gives the empty
// text. So does a text without a number, which reads as 0, below the lowest range.
std::string BandFromFrequency(std::string_view frequency) {
    const double mhz = ReadCellNumber(frequency);
    for (const BandPlanEntry& entry : BandPlan)
        if (entry.from <= mhz && entry.to >= mhz)
            return std::string(entry.band);
    return {};
}
