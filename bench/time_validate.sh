#!/usr/bin/env bash
# Times `tallyscope-cli validate FILE` against `tallyscope-cli dump FILE` as whole processes in
# the same run, output to /dev/null: both load the log, so the difference is what the
# validation adds (every rule on every cell, the findings' lines) against what dump adds
# (formatting every cell). The two run in turns, RUNS times each (default 5); the best of each
# is shown, their ratio, and the peak resident memory against the file's size.
#   bench/time_validate.sh [build-dir] FILE...
# For the realistic log of the speed targets, on all CPUs and on two:
#   log=$(python3 ../shared/bench/gen_adif.py 1000000 -o /tmp/log.adi)
#   bench/time_validate.sh build "$log"; taskset -c 0,1 bench/time_validate.sh build "$log"
# With FORMAT=json the validation prints its JSON document instead of text.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shift || true
[[ $# -gt 0 ]] || { echo "usage: $0 [build-dir] FILE..." >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (Debian package 'time')" >&2; exit 1; }
cli=$build/src/cli/tallyscope-cli
runs=${RUNS:-5}
format=${FORMAT:-text}
times=$(mktemp)
trap 'rm -f "$times"' EXIT

# run <arguments...>: prints "seconds peak-kB" of one run (validate exits 3 on a log with
# errors: that is no failure here).
run() {
  /usr/bin/time -o "$times" -f "%e %M" "$cli" "$@" >/dev/null 2>&1 || true
  tail -1 "$times"
}

printf '%-32s %8s %10s %7s %10s %10s\n' file "dump s" "validate s" ratio "dump mem" "valid. mem"
for file in "$@"; do
  best_dump="" best_validate=""
  for ((i = 0; i < runs; ++i)); do
    line=$(run dump "$file")
    if [[ -z $best_dump ]] || awk -v a="${line%% *}" -v b="${best_dump%% *}" 'BEGIN{exit !(a<b)}'; then best_dump=$line; fi
    line=$(run validate --format "$format" "$file")
    if [[ -z $best_validate ]] || awk -v a="${line%% *}" -v b="${best_validate%% *}" 'BEGIN{exit !(a<b)}'; then best_validate=$line; fi
  done
  awk -v f="$(basename "$file")" -v d="$best_dump" -v v="$best_validate" -v size="$(stat -c %s "$file")" 'BEGIN {
    split(d, dd, " "); split(v, vv, " ")
    printf "%-32s %8.2f %10.2f %6.2fx %9.2fx %9.2fx\n", f, dd[1], vv[1], vv[1] / dd[1],
      dd[2] * 1024 / size, vv[2] * 1024 / size }'
done
echo "(memory: peak resident set against the file's size; GNU time reports hundredths of a second)"
