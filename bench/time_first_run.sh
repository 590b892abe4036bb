#!/usr/bin/env bash
# A new user's first run, timed: a fresh clone of this checkout's commit, then scripts/run.sh
# on the sample log until the program's window shows, on a virtual display of its own. The
# packages must be installed already (a first run also installs them: minutes more). The
# build uses every CPU it is given unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
#   bench/time_first_run.sh [CPUs]     e.g. 0,1: on those CPUs only (taskset -c 0,1)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cpus=${1:-}

if [[ "${FIRST_RUN_INNER:-}" != 1 ]]; then
  FIRST_RUN_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
git clone --quiet --no-checkout "$top" "$work/tallyscope"
git -C "$work/tallyscope" checkout --quiet "$(git -C "$top" rev-parse HEAD)"
pin=() on="all $(nproc) CPUs"
[[ -n $cpus ]] && pin=(taskset -c "$cpus") on="CPUs $cpus"

load=$(cut -d' ' -f1-3 /proc/loadavg)  # what others ran meanwhile, before this run adds its own
start=$(date +%s%N)
HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data \
  "${pin[@]}" "$work/tallyscope/scripts/run.sh" >"$work/run.log" 2>&1 &
pid=$!
until xdotool search --onlyvisible --name '^Tallyscope - ' >/dev/null 2>&1; do
  kill -0 "$pid" 2>/dev/null || { cat "$work/run.log"; echo "run.sh ended without a window" >&2; exit 1; }
  sleep 0.1
done
end=$(date +%s%N)
ms=$(( (end - start) / 1000000 ))
printf 'window up %d.%d s after scripts/run.sh started, on %s; load average before: %s\n' \
  $((ms / 1000)) $((ms % 1000 / 100)) "$on" "$load"
