#!/usr/bin/env bash
# Builds the two programs and opens a log in the program's window (default: the sample that
# ships with the program), installing first what building and running need when it is missing.
# It builds tallyscope and tallyscope-cli alone, optimised, in a tree of their own (build-run/,
# the "run" preset of CMakePresets.json); scripts/test.sh builds the tests and the rest.
#   scripts/run.sh [log.adi]
# It needs a display; on a machine without one: xvfb-run -a scripts/run.sh [log.adi]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
log=${1:-$top/examples/sample.adi}

"$top/scripts/install-deps.sh" --run
echo "Configuring build-run/ (optimised, the two programs only)"
cmake -S "$top" --preset run >/dev/null
echo "Building tallyscope and tallyscope-cli"
(cd "$top" && cmake --build --preset run)
echo "Starting tallyscope $log"
exec "$top/build-run/src/app/tallyscope" "$log"
