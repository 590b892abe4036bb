// The loaded million-QSO log that the benchmarks of whole-log work (Find, the statistics)
// run on, and the main() that takes it from the command line:
//
//   bench_xxx [LOG] [benchmark options]
//
// LOG is loaded as the program loads it (for instance the output of
// `python3 ../shared/bench/gen_adif.py 1000000`); without one, a log of a million QSOs from
// tallyscope-genlog is written into the temporary folder first.
#pragma once

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/JobProgress.h"
#include "log/LogDocument.h"

inline std::string& BenchLogPath() {
    static std::string path;
    return path;
}

// The log as a load leaves it, loaded on first use and kept.
inline LogDocument& LoadedBenchLog() {
    static LogDocument* document = [] {
        auto* loaded = new LogDocument;
        NoJobProgress progress;
        if (!IsLoaded(loaded->Load(BenchLogPath(), progress).outcome)) {
            std::fprintf(stderr, "cannot load %s\n", BenchLogPath().c_str());
            std::exit(1);
        }
        return loaded;
    }();
    return *document;
}

// Runs the benchmarks under the user's locale, as the program runs, on the log named by the
// first argument that is not an option.
inline int RunBenchmarksOnLog(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    std::vector<char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-' && BenchLogPath().empty())
            BenchLogPath() = argv[i];
        else
            args.push_back(argv[i]);
    }
    if (BenchLogPath().empty()) {
        BenchLogPath() = "/tmp/tallyscope-bench-1000000.adi";
        if (std::FILE* f = std::fopen(BenchLogPath().c_str(), "rb")) {
            std::fclose(f);
        } else {
            const std::string command =
                std::string(TALLYSCOPE_GENLOG) + " 1000000 > " + BenchLogPath();
            if (std::system(command.c_str()) != 0)
                std::abort();
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
