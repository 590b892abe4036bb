// Header presses on a generated log of a million QSOs: FREQ and QSO_DATE (numbers), CALL
// (text), QSLRDATE (dates, mostly empty) and Line; the first press (ascending, from file
// order), the second (reversing the first) and a first press after a sort by another column.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "table/FieldSort.h"

namespace {

constexpr int kRecords = 1000000;
const char* const kHeader[] = {"Line", "CALL", "FREQ", "QSO_DATE", "QSLRDATE", "BAND", "MODE"};
enum Column { kLine, kCall, kFreq, kQsoDate, kQslrDate, kBand, kMode, kColumns };

std::string RandomCall(std::mt19937& random) {
    static const char* const kPrefixes[] = {"DL", "G",  "K",  "W",  "N",  "JA", "VK", "EA", "F",
                                            "I",  "OH", "SP", "UA", "9A", "PA", "ON", "OK", "HA",
                                            "YO", "LZ", "VE", "PY", "LU", "ZS", "VU", "BY", "HL"};
    std::string call = kPrefixes[random() % (sizeof kPrefixes / sizeof *kPrefixes)];
    call += static_cast<char>('0' + random() % 10);
    const int letters = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < letters; ++i)
        call += static_cast<char>('A' + random() % 26);
    if (random() % 50 == 0)
        call += "/P";
    return call;
}

std::string RandomDate(std::mt19937& random) {
    char text[16];
    std::snprintf(text, sizeof text, "%04u%02u%02u", 2010 + static_cast<unsigned>(random() % 15),
                  1 + static_cast<unsigned>(random() % 12),
                  1 + static_cast<unsigned>(random() % 28));
    return text;
}

// A log as the reader leaves it: header row, "Line" column, realistic values in file order.
// Calls repeat as in real logs (a pool of 150,000 worked with a skew towards the first ones);
// dates are in no order, which is harder than the usual chronological log.
CellTable MakeLog() {
    std::mt19937 random(20240115);
    std::vector<std::string> calls(150000);
    for (std::string& call : calls)
        call = RandomCall(random);
    const struct {
        const char* band;
        double low, high;
    } kBands[] = {{"160M", 1.81, 1.99}, {"80M", 3.5, 3.8},     {"40M", 7.0, 7.2},
                  {"30M", 10.1, 10.15}, {"20M", 14.0, 14.35},  {"17M", 18.068, 18.168},
                  {"15M", 21.0, 21.45}, {"12M", 24.89, 24.99}, {"10M", 28.0, 29.7},
                  {"6M", 50.0, 50.5},   {"2M", 144.0, 146.0}};
    const char* const kModes[] = {"FT8", "CW", "SSB", "FT4", "RTTY"};
    CellTable t;
    t.SetColumnCount(kColumns);
    t.SetRowCount(kRecords + 1);
    t.SetFixedRowCount(1);
    t.SetFixedColumnCount(1);
    for (int c = 0; c < kColumns; ++c)
        t.SetItemText(0, c, kHeader[c]);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int r = 1; r <= kRecords; ++r) {
        const double u = unit(random);
        const auto& band = kBands[random() % (sizeof kBands / sizeof *kBands)];
        const char* mode = kModes[random() % 5];
        char freq[32];
        if (mode[0] == 'F')  // digital: one dial frequency per band, written two ways
            std::snprintf(freq, sizeof freq, random() % 2 ? "%.3f" : "%.6f", band.low + 0.074);
        else
            std::snprintf(freq, sizeof freq, "%.4f",
                          band.low + (band.high - band.low) * unit(random));
        t.SetItemText(r, kLine, std::to_string(r));
        t.SetItemText(r, kCall, calls[static_cast<std::size_t>(u * u * calls.size())]);
        t.SetItemText(r, kFreq, freq);
        t.SetItemText(r, kQsoDate, RandomDate(random));
        t.SetItemText(r, kQslrDate, random() % 3 ? "" : RandomDate(random));  // most not confirmed
        t.SetItemText(r, kBand, band.band);
        t.SetItemText(r, kMode, mode);
    }
    return t;
}

CellTable& Log() {
    static CellTable log = MakeLog();
    return log;
}

// Back to file order with no sort column, as after a load.
void RestoreFileOrder(CellTable& t) {
    std::vector<int> byLine(kRecords);
    for (int r = 1; r <= kRecords; ++r)
        byLine[std::stoul(std::string(t.GetItemTextView(r, kLine))) - 1] = r;
    t.ReorderRows(byLine);
    t.SetSortColumn(-1);
}

void BM_FirstPress(benchmark::State& state) {
    CellTable& t = Log();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        RestoreFileOrder(t);
        state.ResumeTiming();
        if (!SortOnHeaderPress(t, 0, column))
            state.SkipWithError("no sort");
    }
    state.SetLabel(kHeader[column]);
}

void BM_SecondPress(benchmark::State& state) {
    CellTable& t = Log();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        RestoreFileOrder(t);
        SortOnHeaderPress(t, 0, column);
        state.ResumeTiming();
        if (!SortOnHeaderPress(t, 0, column) || t.GetSortAscending())
            state.SkipWithError("no reverse sort");
    }
    state.SetLabel(kHeader[column]);
}

// A first press after a sort by another column: the texts are no longer read in the order
// they are stored.
void BM_PressAfterOtherSort(benchmark::State& state) {
    CellTable& t = Log();
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        RestoreFileOrder(t);
        SortOnHeaderPress(t, 0, column == kCall ? kFreq : kCall);
        state.ResumeTiming();
        if (!SortOnHeaderPress(t, 0, column)) state.SkipWithError("no sort");
    }
    state.SetLabel(kHeader[column]);
}

void Columns(benchmark::internal::Benchmark* b) {
    for (int column : {kFreq, kCall, kQsoDate, kQslrDate, kLine})
        b->Arg(column);
    b->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK(BM_FirstPress)->Apply(Columns);
BENCHMARK(BM_SecondPress)->Apply(Columns);
BENCHMARK(BM_PressAfterOtherSort)->Apply(Columns);

}  // namespace
