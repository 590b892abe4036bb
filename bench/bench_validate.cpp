// The validation of a loaded log against the ADIF rules, headless: the run with its findings
// counted, and with each finding's message made, as tallyscope-cli validate makes them. The
// whole command against dump comes from bench/time_validate.sh.
//   bench_validate [LOG] [benchmark options]   (without LOG: a generated log of 1M QSOs)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "LoadedLog.h"
#include "table/CellTable.h"
#include "validate/AdifRuleSet.h"
#include "validate/Validator.h"

namespace {

void Validate(benchmark::State& state, bool describe) {
    LogDocument& grid = LoadedBenchLog();
    Validator validator(grid.Header(), grid.Notes());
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
    LogDocument& grid = LoadedBenchLog();
    const auto table = grid.Cells().Read();
    AdifRuleSet rules(grid.Header(), grid.Notes());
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
