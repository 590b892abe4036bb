#!/usr/bin/env bash
# Times `tallyscope-cli export LOG OUT` (ADI) against `tallyscope-cli dump LOG > /dev/null` as
# whole processes in the same run (the fastest of five each, taken in turns), with the single
# pass that only counts "<EOR>" markers as the floor, and reports the peak resident memory of
# each. The export is timed twice: into standard output (/dev/null, as the dump is) and into a
# file, which is written beside its target and synced to the disk before it replaces it; the
# dump into a file beside it (not synced) shows what writing the bytes costs. The ADX and CSV
# exports into standard output show the other formats beside them.
#   bench/time_export.sh [build-dir] [log]
# Without a log, one of a million QSOs is generated with ../shared/bench/gen_adif.py when it is
# there (the realistic one), else with tallyscope-genlog.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
log=${2:-}
shared=${TALLYSCOPE_SHARED:-$top/../shared}
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (Debian package 'time')" >&2; exit 1; }
data=$build/bench-data
mkdir -p "$data"
if [[ -z $log ]]; then
  if [[ -f $shared/bench/gen_adif.py ]]; then
    log=$data/realistic-1000000.adi
    [[ -f $log ]] || python3 "$shared/bench/gen_adif.py" 1000000 -o "$log" >/dev/null
  else
    log=$data/log-1000000.adi
    [[ -f $log ]] || "$build/bench/tallyscope-genlog" 1000000 > "$log"
  fi
fi
cli=$build/src/cli/tallyscope-cli
out=$data/export.adi

kinds=(count dump export-stdout dump-file export-file export-adx export-csv)
declare -A best peak
for _ in 1 2 3 4 5; do
  for what in "${kinds[@]}"; do
    case $what in
      count) run=("$build/bench/tallyscope-count-eor" "$log") ;;
      dump) run=("$cli" dump "$log") ;;
      dump-file) run=(sh -c '"$1" dump "$2" > "$3"' sh "$cli" "$log" "$data/dump.tsv") ;;
      export-stdout) run=("$cli" export --format adi "$log" -) ;;
      export-file) run=("$cli" export "$log" "$out") ;;
      export-adx) run=("$cli" export --format adx "$log" -) ;;
      export-csv) run=("$cli" export --format csv "$log" -) ;;
    esac
    /usr/bin/time -o "$data/time.txt" -f "%e %M" "${run[@]}" >/dev/null
    read -r seconds kb < <(tail -1 "$data/time.txt")
    if [[ -z ${best[$what]:-} ]] || awk -v a="$seconds" -v b="${best[$what]}" 'BEGIN{exit !(a<b)}'; then
      best[$what]=$seconds peak[$what]=$kb
    fi
  done
done
rm -f "$out" "$data/dump.tsv"
printf '%-14s %8s %10s %10s\n' "" seconds "÷ dump" "peak MB"
for what in "${kinds[@]}"; do
  awk -v w="$what" -v s="${best[$what]}" -v d="${best[dump]}" -v k="${peak[$what]}" \
    'BEGIN { printf "%-14s %8.2f %10.2f %10.1f\n", w, s, (d > 0 ? s / d : 0), k / 1024 }'
done
