#!/usr/bin/env bash
# Times `tallyscope-cli dump FILE > /dev/null` as a whole process on generated logs of 10k,
# 100k and 1M QSOs, against a single pass that only counts "<EOR>" markers in the same file,
# and reports the peak resident memory against the file's size.
#   bench/time_dump.sh [build-dir]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
data=$build/bench-data
mkdir -p "$data"
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (Debian package 'time')" >&2; exit 1; }

best_of_3() {  # prints "seconds peak-kB" of the fastest of three runs
  local best="" line
  for _ in 1 2 3; do
    /usr/bin/time -o "$data/time.txt" -f "%e %M" "$@" >/dev/null 2>&1
    line=$(tail -1 "$data/time.txt")
    if [[ -z $best ]] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN{exit !(a<b)}'; then best=$line; fi
  done
  echo "$best"
}

printf '%8s %10s %10s %10s %7s %10s %8s %12s\n' QSOs "file MB" "count s" "dump s" ratio "peak MB" "peak/file" "us per QSO"
for n in 10000 100000 1000000; do
  log=$data/log-$n.adi
  [[ -f $log ]] || "$build/bench/tallyscope-genlog" "$n" > "$log"
  bytes=$(stat -c %s "$log")
  read -r count_s _ < <(best_of_3 "$build/bench/tallyscope-count-eor" "$log")
  read -r dump_s dump_kb < <(best_of_3 "$build/src/cli/tallyscope-cli" dump "$log")
  awk -v n="$n" -v b="$bytes" -v c="$count_s" -v d="$dump_s" -v k="$dump_kb" 'BEGIN {
    printf "%8d %10.1f %10.2f %10.2f %7.1f %10.1f %8.2f %12.2f\n",
      n, b / 1e6, c, d, (c > 0 ? d / c : 0), k / 1024, k * 1024 / b, d * 1e6 / n }'
done
echo "(GNU time reports whole hundredths of a second; the small logs finish in less.)"
