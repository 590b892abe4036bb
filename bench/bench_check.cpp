// The content check of a loaded log, headless: the run as the check job makes it (rules and
// colouring), on a table without colours and on one checked before, as tallyscope-cli check
// makes it (the marked cells only), and the rules alone. The window's figures (the job with its progress dialog, repaints and
// Stop) come from bench_check_window.
//   bench_check [benchmark options] [FILE.adi]   (without FILE: a generated log of 1M QSOs)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/JobProgress.h"
#include "check/ContentCheck.h"
#include "check/ReferenceLists.h"
#include "log/LogDocument.h"
#include "settings/GridSettings.h"

namespace {

std::string g_path;

std::unique_ptr<LogDocument> LoadedLog() {
    auto document = std::make_unique<LogDocument>();
    NoJobProgress progress;
    if (!IsLoaded(document->Load(g_path, progress).outcome))
        std::abort();
    return document;
}

const CheckColours kColours = {Rgb(255, 255, 255), kDefaultInvalidColour,
                               MarkedCellColour(kDefaultInvalidColour)};

// As the window's check job runs it, colours and findings; without a resource library the
// built-in lists.
ContentCheckReport Check(LogDocument& document) {
    NoJobProgress progress;
    return document.Check("/nonexistent", "/nonexistent", progress, &kColours);
}

void SetRows(benchmark::State& state, LogDocument& document) {
    state.SetItemsProcessed(state.iterations() * (document.Cells().Read()->GetRowCount() - 1));
}

// A log checked for the first time: its colour arrays are made on the way.
void BM_CheckFirstRun(benchmark::State& state) {
    std::unique_ptr<LogDocument> log;
    for (auto _ : state) {
        state.PauseTiming();
        log = LoadedLog();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Check(*log));
    }
    SetRows(state, *log);
}
BENCHMARK(BM_CheckFirstRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same log checked again.
void BM_CheckAgain(benchmark::State& state) {
    const std::unique_ptr<LogDocument> log = LoadedLog();
    Check(*log);
    for (auto _ : state)
        benchmark::DoNotOptimize(Check(*log));
    SetRows(state, *log);
}
BENCHMARK(BM_CheckAgain)->Unit(benchmark::kMillisecond);

// The check as tallyscope-cli runs it: without colours, the marked cells gathered into the
// document's findings and problems.
void BM_CheckFindings(benchmark::State& state) {
    const std::unique_ptr<LogDocument> log = LoadedLog();
    NoJobProgress progress;
    for (auto _ : state)
        benchmark::DoNotOptimize(log->Check("/nonexistent", "/nonexistent", progress, nullptr));
    SetRows(state, *log);
}
BENCHMARK(BM_CheckFindings)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The tests of every row without colouring it: what the rules cost of the run.
void BM_RulesOnly(benchmark::State& state) {
    const std::unique_ptr<LogDocument> log = LoadedLog();
    const auto table = log->Cells().Read();
    const ReferenceLists lists{BuiltInBandList(), BuiltInModeList()};
    for (auto _ : state) {
        ContentRules rules(FindCheckColumns(*table), lists);
        const ContentRules::TestedTexts texts = rules.TextsOf(*table);
        int marked = 0;
        for (int row = 1; row < table->GetRowCount(); ++row)
            marked += rules.CheckRow(texts, row).hasErrors;
        benchmark::DoNotOptimize(marked);
    }
    SetRows(state, *log);
}
BENCHMARK(BM_RulesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        g_path = argv[1];
    } else {
        g_path = "/tmp/tallyscope-bench-1000000.adi";
        if (std::FILE* f = std::fopen(g_path.c_str(), "rb")) {
            std::fclose(f);
        } else if (std::system((std::string(TALLYSCOPE_GENLOG) + " 1000000 > " + g_path).c_str())) {
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
