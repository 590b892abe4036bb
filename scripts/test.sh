#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#  1. build/       every test: unit tests, widget tests on the offscreen platform, the
#                  real-window smoke test, the command-line conventions, the Debian package;
#  2. build-asan/  every test again under AddressSanitizer and UndefinedBehaviorSanitizer,
#                  whose first finding fails the test (leaks inside system libraries only are
#                  let through: tests/lsan_suppressions.txt);
#  3. build-tsan/  the concurrency tests (label tsan) under ThreadSanitizer, failing when
#                  there are none (scripts/tsan-tests.sh);
#  4. build-fuzz/  each fuzz target for a few seconds (scripts/fuzz.sh).
# The trees are built one after another, each build on every core; the runs of 2 to 4 then go
# side by side, their output kept in build*/test.log and shown when they have all ended.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# A test that hangs fails after this many seconds instead of holding CI for ever; the longest
# (the stop loops under ThreadSanitizer) take about a minute and a half on 15 cores.
test_timeout=${TALLYSCOPE_TEST_TIMEOUT:-1200}
fuzz_seconds=${TALLYSCOPE_FUZZ_SECONDS:-8}
"$top/scripts/install-deps.sh"

"$top/scripts/build.sh" "$top/build"
ctest --test-dir "$top/build" --output-on-failure --timeout "$test_timeout" -j "$jobs"

no_benchmarks=-DTALLYSCOPE_BUILD_BENCHMARKS=OFF
"$top/scripts/build.sh" "$top/build-asan" "$no_benchmarks" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
"$top/scripts/build.sh" "$top/build-tsan" "$no_benchmarks" \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
"$top/scripts/fuzz.sh" --build-only

# run <name> <log> <command...>: in the background; its pid goes to pids, its name to names.
pids=() names=() logs=()
run() {
  local name=$1 log=$2
  shift 2
  "$@" >"$log" 2>&1 &
  pids+=($!) names+=("$name") logs+=("$log")
}
# A test may preload a library of its own (tests/cli: reads that fail): the runtime then does
# not come first, which is harmless.
asan_options=detect_leaks=1:check_initialization_order=1:strict_init_order=1
asan_options+=:verify_asan_link_order=0
run "AddressSanitizer and UndefinedBehaviorSanitizer" "$top/build-asan/test.log" \
  env ASAN_OPTIONS="$asan_options" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  LSAN_OPTIONS="suppressions=$top/tests/lsan_suppressions.txt:print_suppressions=0" \
  ctest --test-dir "$top/build-asan" --output-on-failure --timeout "$test_timeout" -j "$jobs"
run "ThreadSanitizer" "$top/build-tsan/test.log" \
  "$top/scripts/tsan-tests.sh" "$top/build-tsan" --timeout "$test_timeout" -j "$jobs"
run "fuzz targets, $fuzz_seconds s each" "$top/build-fuzz/test.log" \
  "$top/scripts/fuzz.sh" "$fuzz_seconds"

failed=()
for i in "${!pids[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  echo "==== ${names[$i]} (${logs[$i]})"
  if [[ $status -eq 0 ]]; then
    tail -n 8 "${logs[$i]}"
  else
    cat "${logs[$i]}"
    failed+=("${names[$i]}")
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "every test passed"
