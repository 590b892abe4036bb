/*
 * Answers each cell from fixed tables, except the date and time of the first QSO, which are
 * formatted from the time passed in.
 */
#include "ui/SampleGrid.h"

namespace {

constexpr const char* kHeader[kSampleGridColumns] = {"QSO",  "Frequency", "Mode", "Date",
                                                     "Time", "Operator",  "RST"};
// The date and time entries are null and must be caught before this table is read: a std::string
// cannot be made from a null pointer.
constexpr const char* kFirstQso[kSampleGridColumns] = {"001",   "14002", "CW", nullptr,
                                                       nullptr, "TEST",  "599"};
constexpr int kDateColumn = 3;
constexpr int kTimeColumn = 4;

std::string Formatted(const char* format, const std::tm& time) {
    char text[32];
    // strftime() returns 0 when the text does not fit, which gives an empty string.
    const std::size_t n = std::strftime(text, sizeof text, format, &time);
    return std::string(text, n);
}

}  // namespace

std::string SampleGridText(int row, int column, const std::tm& now) {
    if (column < 0 || column >= kSampleGridColumns)
        return {};
    switch (row) {
        case 0:
            return kHeader[column];
        case 1:
            if (column == kDateColumn)
                return Formatted("%Y-%m-%d", now);
            if (column == kTimeColumn)
                return Formatted("%H%M", now);
            return kFirstQso[column];
        case 2:
            return column == 0 ? "002" : "";
        default:
            return {};
    }
}
