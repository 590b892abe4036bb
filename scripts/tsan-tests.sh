#!/usr/bin/env bash
# Runs the concurrency tests (label tsan) of a ThreadSanitizer build, the first finding failing
# its test. A tree in which no test has the label fails too, so the stage cannot pass unseen
# once its tests are lost (a label dropped, a build without them).
#   scripts/tsan-tests.sh <build folder> [ctest options...]
set -euo pipefail
dir=$1
shift
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  exec ctest --test-dir "$dir" --output-on-failure -L tsan --no-tests=error "$@"
