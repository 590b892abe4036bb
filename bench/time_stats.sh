#!/usr/bin/env bash
# Times `tallyscope-cli stats LOG` against `tallyscope-cli dump LOG > /dev/null` as whole
# processes in the same run (the fastest of five each, taken in turns), with the single pass
# that only counts "<EOR>" markers as the floor.
#   bench/time_stats.sh [build-dir] [log]
# Without a log, one of a million QSOs is generated with tallyscope-genlog. A log from the
# shared gen_adif.py has more distinct callsigns, the harder case for the counting.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
log=${2:-}
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (Debian package 'time')" >&2; exit 1; }
if [[ -z $log ]]; then
  mkdir -p "$build/bench-data"
  log=$build/bench-data/log-1000000.adi
  [[ -f $log ]] || "$build/bench/tallyscope-genlog" 1000000 > "$log"
fi

declare -A best
for _ in 1 2 3 4 5; do
  for what in count stats dump; do
    case $what in
      count) run=("$build/bench/tallyscope-count-eor" "$log") ;;
      *) run=("$build/src/cli/tallyscope-cli" "$what" "$log") ;;
    esac
    /usr/bin/time -o "$build/time.txt" -f "%e" "${run[@]}" >/dev/null
    seconds=$(tail -1 "$build/time.txt")
    if [[ -z ${best[$what]:-} ]] || awk -v a="$seconds" -v b="${best[$what]}" 'BEGIN{exit !(a<b)}'; then
      best[$what]=$seconds
    fi
  done
done
printf '%10s %10s %10s %12s\n' "count s" "stats s" "dump s" "stats/dump"
awk -v c="${best[count]}" -v s="${best[stats]}" -v d="${best[dump]}" \
  'BEGIN { printf "%10.2f %10.2f %10.2f %12.2f\n", c, s, d, (d > 0 ? s / d : 0) }'
