// The services' profiles on a loaded log, headless: each profile's rules over every row on one
// thread beside the ADIF rules' (steadier on a busy machine than a run on all of its CPUs), and
// the validation with its messages with and without the profiles, as tallyscope-cli validate
// makes it. The whole command comes from bench/time_profiles.sh.
//   bench_profiles [LOG] [benchmark options]   (without LOG: a generated log of 1M QSOs)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "LoadedLog.h"
#include "adif/AdifHeader.h"
#include "table/CellTable.h"
#include "validate/AdifRuleSet.h"
#include "validate/ProfileRuleSet.h"
#include "validate/ServiceProfiles.h"
#include "validate/Validator.h"

namespace {

const ProfileContext& Context() {
    static const ProfileContext context = MakeProfileContext(ServiceProfiles());
    return context;
}

// One rule set over every row on one thread, a block of 1024 rows at a time.
void RunOneThread(benchmark::State& state, IRuleSet& rules) {
    LogDocument& log = LoadedBenchLog();
    const auto table = log.Cells().Read();
    rules.Prepare(*table, 1);
    std::vector<Finding> findings;
    std::size_t count = 0;
    for (auto _ : state) {
        count = 0;
        for (int row = 1; row < table->GetRowCount(); row += 1024) {
            findings.clear();
            rules.CheckRows(*table, row, std::min(table->GetRowCount(), row + 1024), 0, findings);
            count += findings.size();
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * (table->GetRowCount() - 1));
    state.counters["findings"] = static_cast<double>(count);
}

void BM_AdifRulesOneThread(benchmark::State& state) {
    AdifRuleSet rules(ReadAdifHeader(BenchLogPath()));
    RunOneThread(state, rules);
}
BENCHMARK(BM_AdifRulesOneThread)->Unit(benchmark::kMillisecond);

void BM_ProfileOneThread(benchmark::State& state, const ServiceProfile& profile) {
    ProfileRuleSet rules(profile, Context());
    RunOneThread(state, rules);
}
BENCHMARK_CAPTURE(BM_ProfileOneThread, lotw, LotwProfile())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProfileOneThread, qrz, QrzProfile())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProfileOneThread, pota, PotaProfile())->Unit(benchmark::kMillisecond);

// The messages of a profile's findings, made one after the other as the command makes them.
void BM_ProfileMessages(benchmark::State& state, const ServiceProfile& profile) {
    LogDocument& log = LoadedBenchLog();
    const auto table = log.Cells().Read();
    ProfileRuleSet rules(profile, Context());
    rules.Prepare(*table, 1);
    std::vector<Finding> findings;
    rules.CheckFile(*table, findings);
    rules.CheckRows(*table, 1, table->GetRowCount(), 0, findings);
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const Finding& f : findings) bytes += rules.Describe(*table, f).size();
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(findings.size()));
}
BENCHMARK_CAPTURE(BM_ProfileMessages, lotw, LotwProfile())->Unit(benchmark::kMillisecond);

// A profile's preparation: the columns of its rules, the values a OneValue rule counts.
void BM_ProfilePrepare(benchmark::State& state, const ServiceProfile& profile) {
    LogDocument& log = LoadedBenchLog();
    const auto table = log.Cells().Read();
    ProfileRuleSet rules(profile, Context());
    for (auto _ : state) rules.Prepare(*table, 1);
}
BENCHMARK_CAPTURE(BM_ProfilePrepare, lotw, LotwProfile())->Unit(benchmark::kMillisecond);

// The validation on all CPUs with every finding's message, as the command makes them.
void BM_Validate(benchmark::State& state, const std::vector<const ServiceProfile*>& profiles) {
    LogDocument& log = LoadedBenchLog();
    Validator validator(ReadAdifHeader(BenchLogPath()));
    AddProfileRuleSets(validator, profiles, Context());
    NoJobProgress progress;
    long long findings = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        findings = 0;
        validator.Run(log.Cells(), progress, [&](const CellTable& table, const std::vector<Finding>& batch) {
            findings += static_cast<long long>(batch.size());
            for (const Finding& f : batch) bytes += validator.Describe(table, f).size();
        });
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * (log.Cells().Read()->GetRowCount() - 1));
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK_CAPTURE(BM_Validate, adif, std::vector<const ServiceProfile*>{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Validate, lotw, std::vector<const ServiceProfile*>{&LotwProfile()})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Validate, all, ServiceProfiles())->Unit(benchmark::kMillisecond);

// Reading TQSL's configuration, once per run.
void BM_ReadTqslConfig(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LoadTqslConfig());
}
BENCHMARK(BM_ReadTqslConfig)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOnLog(argc, argv); }
