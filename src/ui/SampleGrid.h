// The texts of the Visual Settings dialog's sample grid: a header row, one filled QSO dated
// now, one numbered only, and two empty rows.
#pragma once

#include <ctime>
#include <string>

constexpr int kSampleGridColumns = 7;
constexpr int kSampleGridRows = 5;

// The text of cell (row, column) of the sample at the local time `now`: the date as
// "%Y-%m-%d" and the time as "%H%M". Empty outside the filled cells.
std::string SampleGridText(int row, int column, const std::tm& now);
