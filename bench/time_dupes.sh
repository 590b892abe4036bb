#!/usr/bin/env bash
# Times `tallyscope-cli dupes LOG` against `tallyscope-cli dump LOG` and the floor (one pass
# that counts "<EOR>" markers, ../shared/bench/floor_eor.c) as whole processes in the same run,
# output to /dev/null, the fastest of RUNS (default 5) each, taken in turns. Both commands
# load the log; dump then formats every cell, dupes finds the duplicates and prints them, so
# their difference is only a rough measure: build/bench/bench_duplicates times the finding
# alone on the loaded log, beside the load.
#   bench/time_dupes.sh [build-dir] LOG
# For the log of the speed target, on all CPUs and on two:
#   python3 ../shared/bench/gen_adif.py 1000000 -o /tmp/log.adi
#   bench/plant_duplicates.py /tmp/log.adi /tmp/log-dupes.adi      # 5 % duplicates
#   bench/time_dupes.sh build /tmp/log-dupes.adi; taskset -c 0,1 bench/time_dupes.sh build /tmp/log-dupes.adi
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
log=${2:?usage: $0 [build-dir] LOG}
shared=${TALLYSCOPE_SHARED:-$top/../shared/bench}
runs=${RUNS:-5}
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (Debian package 'time')" >&2; exit 1; }
mkdir -p "$build/bench-data"
floor=$build/bench-data/floor_eor
[[ $floor -nt $shared/floor_eor.c ]] || cc -O2 -o "$floor" "$shared/floor_eor.c"
cli=$build/src/cli/tallyscope-cli
times=$(mktemp)
trap 'rm -f "$times"' EXIT

declare -A best mem
for ((i = 0; i < runs; ++i)); do
  for what in floor dupes dump; do
    case $what in
      floor) run=("$floor" "$log") ;;
      *) run=("$cli" "$what" "$log") ;;
    esac
    # dupes exits 3 when it finds some: no failure here.
    /usr/bin/time -o "$times" -f "%e %M" "${run[@]}" >/dev/null 2>&1 || true
    read -r seconds kb < <(tail -1 "$times")
    if [[ -z ${best[$what]:-} ]] || awk -v a="$seconds" -v b="${best[$what]}" 'BEGIN{exit !(a<b)}'; then
      best[$what]=$seconds mem[$what]=$kb
    fi
  done
done
printf '%8s %8s %8s %12s %12s %10s %10s\n' "floor s" "dump s" "dupes s" "dupes-dump s" "x floor" "dump MB" "dupes MB"
awk -v f="${best[floor]}" -v d="${best[dump]}" -v u="${best[dupes]}" -v dm="${mem[dump]}" -v um="${mem[dupes]}" \
  'BEGIN { printf "%8.2f %8.2f %8.2f %12.2f %11.2fx %10.0f %10.0f\n", f, d, u, u - d, (u - d) / f, dm / 1024, um / 1024 }'
echo "(GNU time reports hundredths of a second; peak resident memory)"
