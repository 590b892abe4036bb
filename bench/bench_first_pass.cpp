// The reader's first pass and the pieces both passes share, on one thread, on a log given as
// the first argument (default: a generated million-QSO log):
//
//   bench_first_pass [LOG] [benchmark options]
//
// FirstPass is what a load does before it shapes the table (a limit of one byte refuses the
// table right after the pass); CutRecords is the record chunker alone, as each pass runs it;
// ReadLines is the file handed out line by line, which the chunker is built on.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "adif/AdifFile.h"
#include "adif/AdifReader.h"
#include "adif/RecordChunker.h"
#include "table/CellStore.h"

namespace {

std::string& LogPath() {
    static std::string path;
    return path;
}

void BM_FirstPass(benchmark::State& state) {
    for (auto _ : state) {
        CellStore cells;
        CAdifReader reader;
        reader.Attach(&cells, nullptr);
        reader.SetParallelism(1, 0);
        reader.SetMemoryLimit(1);
        if (reader.Load(LogPath(), true) != LoadOutcome::TooLarge) state.SkipWithError("not refused");
        benchmark::DoNotOptimize(reader.Table().records);
    }
}
BENCHMARK(BM_FirstPass)->Unit(benchmark::kMillisecond);

// Arg 1: as the first pass cuts, 0: as the second.
void BM_CutRecords(benchmark::State& state) {
    AdifFile file;
    if (file.Open(LogPath()) != AdifFile::OpenResult::Opened) state.SkipWithError("cannot open");
    long long records = 0;
    for (auto _ : state) {
        file.Rewind();
        RecordChunker chunker(file, state.range(0) != 0);
        std::string_view chunk;
        std::size_t bytes = 0;
        while (chunker.Next(chunk)) {
            bytes += chunk.size();
            records += chunker.IsRecord();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(records);
}
BENCHMARK(BM_CutRecords)->ArgName("firstPass")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ReadLines(benchmark::State& state) {
    AdifFile file;
    if (file.Open(LogPath()) != AdifFile::OpenResult::Opened) state.SkipWithError("cannot open");
    std::string line;
    for (auto _ : state) {
        file.Rewind();
        std::size_t bytes = 0;
        for (line.clear(); file.AppendLine(line); line.clear()) bytes += line.size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-' && LogPath().empty())
            LogPath() = argv[i];
        else
            args.push_back(argv[i]);
    }
    if (LogPath().empty()) {
        LogPath() = "/tmp/tallyscope-bench-1000000.adi";
        if (std::FILE* f = std::fopen(LogPath().c_str(), "rb")) {
            std::fclose(f);
        } else if (std::system((std::string(TALLYSCOPE_GENLOG) + " 1000000 > " + LogPath()).c_str()) != 0) {
            return 1;
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
