#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a number of
# seconds (default 10) on its seeds: the test fixtures and the corpora committed in
# fuzz/seeds/<target>/. A crash, a leak, a hang or a broken rule of a target ends the script
# with an error, the input that caused it kept in build-fuzz/crashes/. What a run finds stays
# in build-fuzz/corpus/<target>/ for the next run. The targets, their seeds and options are
# listed once, in fuzz/CMakeLists.txt.
#   scripts/fuzz.sh [--build-only] [seconds] [target...]
# Each run's whole output is in build-fuzz/logs/<target>.log.
# For a long run, scripts/fuzz.sh 600 runs every target for ten minutes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_only=0
if [[ ${1:-} == --build-only ]]; then build_only=1; shift; fi
seconds=${1:-10}
shift || true
"$top/scripts/install-deps.sh"
dir=$top/build-fuzz
"$top/scripts/build.sh" "$dir" -DTALLYSCOPE_BUILD_FUZZERS=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTALLYSCOPE_BUILD_TESTS=OFF \
  -DTALLYSCOPE_BUILD_BENCHMARKS=OFF -DTALLYSCOPE_BUILD_GUI=OFF
[[ $build_only -eq 1 ]] && exit 0

seeds=$top/fuzz/seeds
# target | seed folders besides fuzz/seeds/<target> | options, as fuzz/CMakeLists.txt lists them
mapfile -t targets <"$dir/fuzz/targets.txt"
wanted=("$@")

for entry in "${targets[@]}"; do
  IFS='|' read -r target folders options <<<"$entry"
  if [[ ${#wanted[@]} -gt 0 && " ${wanted[*]} " != *" $target "* ]]; then continue; fi
  corpus=$dir/corpus/$target
  mkdir -p "$corpus" "$dir/crashes"
  [[ -d $seeds/$target ]] && folders+=" $seeds/$target"
  log=$dir/logs/$target.log
  mkdir -p "$dir/logs"
  # shellcheck disable=SC2086  # the options and folders are words
  if "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$dir/crashes/$target-" $options "$corpus" $folders >"$log" 2>&1; then
    echo "$target, ${seconds} s: $(grep -o -E 'stat::number_of_executed_units: [0-9]+' "$log" |
      grep -o -E '[0-9]+') inputs, corpus $(ls "$corpus" | wc -l) files"
  else
    cat "$log"
    echo "FAIL: $target (the input is in $dir/crashes/)"
    exit 1
  fi
done
