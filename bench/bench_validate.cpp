// The validation of a loaded log against the ADIF rules, headless: the run with its findings
// counted, and with each finding's message made, as tallyscope-cli validate makes them. The
// whole command against dump comes from bench/time_validate.sh.
//   bench_validate [LOG] [benchmark options]   (without LOG: a generated log of 1M QSOs)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "LoadedLog.h"
#include "adif/AdifHeader.h"
#include "table/CellTable.h"
#include "validate/AdifRuleSet.h"
#include "validate/Validator.h"

namespace {

void Validate(benchmark::State& state, bool describe) {
    HeadlessGrid& grid = LoadedBenchLog();
    Validator validator(ReadAdifHeader(BenchLogPath()));
    NoJobProgress progress;
    long long findings = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        findings = 0;
        validator.Run(grid.Cells(), progress, [&](const CellTable& table, const std::vector<Finding>& batch) {
            findings += static_cast<long long>(batch.size());
            if (describe)
                for (const Finding& f : batch) bytes += validator.Describe(table, f).size();
        });
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * (grid.Cells().Read()->GetRowCount() - 1));
    state.counters["findings"] = static_cast<double>(findings);
}

void BM_Validate(benchmark::State& state) { Validate(state, false); }
BENCHMARK(BM_Validate)->Unit(benchmark::kMillisecond);

void BM_ValidateWithMessages(benchmark::State& state) { Validate(state, true); }
BENCHMARK(BM_ValidateWithMessages)->Unit(benchmark::kMillisecond);

// The ADIF rules over every row on one thread, without the run around them: the time a row
// costs, steadier on a busy machine than the run on all of its CPUs.
void BM_AdifRulesOneThread(benchmark::State& state) {
    HeadlessGrid& grid = LoadedBenchLog();
    const auto table = grid.Cells().Read();
    AdifRuleSet rules(ReadAdifHeader(BenchLogPath()));
    rules.Prepare(*table, 1);
    std::vector<Finding> findings;
    for (auto _ : state) {
        std::size_t count = 0;
        for (int row = 1; row < table->GetRowCount(); row += 1024) {
            findings.clear();
            rules.CheckRows(*table, row, std::min(table->GetRowCount(), row + 1024), 0, findings);
            count += findings.size();
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * (table->GetRowCount() - 1));
}
BENCHMARK(BM_AdifRulesOneThread)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOnLog(argc, argv); }
namespace {
// EXPERIMENT: the walk alone.
void BM_WalkOneThread(benchmark::State& state) {
    HeadlessGrid& grid = LoadedBenchLog();
    const auto table = grid.Cells().Read();
    for (auto _ : state) {
        std::size_t sum = 0;
        for (int row = 1; row < table->GetRowCount(); row += 1024) {
            const int end = std::min(table->GetRowCount(), row + 1024);
            for (int c = 1; c < table->GetColumnCount(); ++c) {
                const auto texts = table->GetColumnTexts(c);
                for (int r = row; r < end; ++r)
                    if (!texts.IsEmpty(r)) sum += static_cast<unsigned char>(texts[r][0]);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WalkOneThread)->Unit(benchmark::kMillisecond);
}
namespace {
// EXPERIMENT: per column.
void BM_PerColumn(benchmark::State& state) {
    HeadlessGrid& grid = LoadedBenchLog();
    const auto table = grid.Cells().Read();
    for (auto _ : state) {
        for (int c = 1; c < table->GetColumnCount(); ++c) {
            HeadlessGrid one;
            {
                auto t = one.Cells().Write();
                t->SetColumnCount(2);
                t->SetRowCount(table->GetRowCount());
                t->SetFixedRowCount(1);
                t->SetFixedColumnCount(1);
                t->SetItemText(0, 1, table->GetItemTextView(0, c));
                for (int r = 1; r < table->GetRowCount(); ++r) t->SetItemText(r, 1, table->GetItemTextView(r, c));
            }
            const auto t = one.Cells().Read();
            AdifRuleSet rules(AdifHeader{});
            rules.Prepare(*t, 1);
            std::vector<Finding> findings;
            const auto start = std::chrono::steady_clock::now();
            for (int row = 1; row < t->GetRowCount(); row += 1024) {
                findings.clear();
                rules.CheckRows(*t, row, std::min(t->GetRowCount(), row + 1024), 0, findings);
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::fprintf(stderr, "%-22s %7.1f ms\n", std::string(table->GetItemTextView(0, c)).c_str(), ms);
        }
    }
}
BENCHMARK(BM_PerColumn)->Unit(benchmark::kMillisecond)->Iterations(1);
}
