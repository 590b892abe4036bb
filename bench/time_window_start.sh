#!/usr/bin/env bash
# Times the program from its process start to its main window shown with a log loaded, on a
# virtual display of its own: `tallyscope LOG` is started and the window looked for until it
# is visible with the log's name in its title (the grid is painted as the window is shown).
# The median of RUNS runs (default 7), with a fresh settings folder each; the time includes
# looking for the window, a few milliseconds.
#   bench/time_window_start.sh [build-dir] [LOG]   (default LOG: a generated log of 10,000 QSOs)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
log=${2:-}
runs=${RUNS:-7}
if [[ "${WINDOW_START_INNER:-}" != 1 ]]; then
  WINDOW_START_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
program=$build/src/app/tallyscope
[[ -x $program ]] || { echo "build first: scripts/build.sh $build" >&2; exit 1; }
if [[ -z $log ]]; then
  log=$build/bench-data/gen-10000.adi
  mkdir -p "$build/bench-data"
  [[ -f $log ]] || python3 "${TALLYSCOPE_SHARED:-$top/../shared/bench}/gen_adif.py" 10000 -o "$log" >/dev/null
fi
name=$(basename "$log")

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
times=()
for ((i = 0; i < runs; ++i)); do
  rm -rf "$work/home"
  start=$(date +%s%N)
  HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data \
    "$program" "$log" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended without a window" >&2; exit 1; }
  done
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "$name: window shown after ${sorted[$((runs / 2))]} ms (median of $runs: ${times[*]} ms); load $(cut -d' ' -f1-3 /proc/loadavg)"
