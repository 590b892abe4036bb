#!/usr/bin/env bash
# Installs what is missing, builds, and opens a log in the program's window (default: the
# sample that ships with the program).
#   scripts/run.sh [log.adi]
# It needs a display; on a machine without one: xvfb-run -a scripts/run.sh [log.adi]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build"
log=${1:-$top/examples/sample.adi}
exec "$top/build/src/app/tallyscope" "$log"
