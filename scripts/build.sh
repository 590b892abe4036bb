#!/usr/bin/env bash
# Configures and builds Tallyscope into a build folder (default: build/).
#   scripts/build.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$top/build}
shift || true
# Only cmake's status lines ("-- ...") are left out: its warnings and errors show.
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" | { grep -v '^-- ' || true; }
cmake --build "$dir"
