#!/usr/bin/env bash
# Installs what is missing, builds, and opens a log (default: the sample that ships with
# the program).
#   scripts/run.sh [log.adi]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build"
log=${1:-$top/examples/sample.adi}
"$top/build/src/cli/tallyscope-cli" dump "$log"
