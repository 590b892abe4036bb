#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each on its seeds for a
# number of seconds (default 10); a crash ends the script, with the input that caused it kept
# in build-fuzz/crashes/. What the runs find stays in build-fuzz/corpus/ for the next run.
#   scripts/fuzz.sh [seconds]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
"$top/scripts/install-deps.sh" clang libclang-rt-14-dev
dir=$top/build-fuzz
"$top/scripts/build.sh" "$dir" -DTALLYSCOPE_BUILD_FUZZERS=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTALLYSCOPE_BUILD_TESTS=OFF \
  -DTALLYSCOPE_BUILD_BENCHMARKS=OFF -DTALLYSCOPE_BUILD_GUI=OFF

# fuzz <target> <seed folder>
fuzz() {
  local corpus=$dir/corpus/$1
  mkdir -p "$corpus" "$dir/crashes"
  echo "== $1, ${seconds} s"
  "$dir/fuzz/$1" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$dir/crashes/$1-" "$corpus" "$2"
}
fuzz fuzz_adif_reader "$top/tests/fixtures/adif"
fuzz fuzz_pe_resources "$top/tests/fixtures/pe"
