// The fixed band plan that turns a frequency in MHz into a band name.
#pragma once

#include <array>
#include <string>
#include <string_view>

struct BandPlanEntry {
    std::string_view band;
    double from;  // MHz, inclusive
    double to;    // MHz, inclusive
};

// Tested in this order; the ranges do not overlap. "630M", "8M" and "5M" have no range.
extern const std::array<BandPlanEntry, 29> BandPlan;

// The band whose range holds the frequency text, read as a cell number (commas become full
// stops, then atof without regard to the locale); the empty text when no range holds it.
std::string BandFromFrequency(std::string_view frequency);
