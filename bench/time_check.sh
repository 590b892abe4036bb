#!/usr/bin/env bash
# Times `tallyscope-cli check FILE` against `tallyscope-cli dump FILE` as whole processes in
# the same run, output to /dev/null: both load the log, so the difference is what the check
# adds (rules, colouring, finding the marked cells) against what dump adds (formatting every
# cell). The two run in turns, five times each; the best of each is shown, with the peak
# resident memory.
#   bench/time_check.sh [build-dir] [FILE...]   (without FILE: a generated log of 1M QSOs)
# For the realistic log of the speed targets:
#   bench/time_check.sh build "$(python3 ../shared/bench/gen_adif.py 1000000 -o /tmp/log.adi)"
# Prefix with `taskset -c 0,1` to see a machine of two cores.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shift || true
data=$build/bench-data
mkdir -p "$data"
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (Debian package 'time')" >&2; exit 1; }
cli=$build/src/cli/tallyscope-cli
files=("$@")
if [[ ${#files[@]} -eq 0 ]]; then
  files=("$data/log-1000000.adi")
  [[ -f ${files[0]} ]] || "$build/bench/tallyscope-genlog" 1000000 > "${files[0]}"
fi

# run <command> <file>: prints "seconds peak-kB" of one run (check exits 3 or 4 on a log
# with marked cells or a missing column: that is no failure here).
run() {
  /usr/bin/time -o "$data/time.txt" -f "%e %M" "$cli" "$1" "$2" >/dev/null 2>&1 || true
  tail -1 "$data/time.txt"
}

printf '%-40s %8s %8s %8s %10s %10s\n' file "dump s" "check s" "check-dump" "dump MB" "check MB"
for file in "${files[@]}"; do
  best_dump="" best_check=""
  for _ in 1 2 3 4 5; do
    for command in dump check; do
      line=$(run "$command" "$file")
      var=best_$command
      if [[ -z ${!var} ]] || awk -v a="${line%% *}" -v b="${!var%% *}" 'BEGIN{exit !(a<b)}'; then
        printf -v "$var" '%s' "$line"
      fi
    done
  done
  awk -v f="$(basename "$file")" -v d="$best_dump" -v c="$best_check" 'BEGIN {
    split(d, dd, " "); split(c, cc, " ")
    printf "%-40s %8.2f %8.2f %+10.2f %10.1f %10.1f\n", f, dd[1], cc[1], cc[1] - dd[1],
      dd[2] / 1024, cc[2] / 1024 }'
done
echo "(GNU time reports whole hundredths of a second.)"
