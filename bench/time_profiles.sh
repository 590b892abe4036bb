#!/usr/bin/env bash
# Times `tallyscope-cli validate --profile P FILE` against `tallyscope-cli validate FILE` as
# whole processes in the same run, output to /dev/null: the difference is what a service's
# profile adds to the validation (its rules on every record, TQSL's configuration read once,
# its findings' lines). The runs take turns, RUNS times each (default 5); the best of each is
# shown with its ratio to the plain validation, the processor time of that run (user and
# system, all threads: steadier than the time on a busy machine) with its ratio, and the peak
# resident memory.
#   bench/time_profiles.sh [build-dir] FILE...
# For the realistic log of the speed targets, on all CPUs and on two:
#   log=$(python3 ../shared/bench/gen_adif.py 1000000 -o /tmp/log.adi)
#   bench/time_profiles.sh build "$log"; taskset -c 0,1 bench/time_profiles.sh build "$log"
# PROFILES lists the choices timed (default "lotw qrz pota lotw,qrz,pota").
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shift || true
[[ $# -gt 0 ]] || { echo "usage: $0 [build-dir] FILE..." >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (Debian package 'time')" >&2; exit 1; }
cli=$build/src/cli/tallyscope-cli
runs=${RUNS:-5}
read -r -a choices <<<"${PROFILES:-lotw qrz pota lotw,qrz,pota}"
times=$(mktemp)
trap 'rm -f "$times"' EXIT

# run <arguments...>: prints "seconds peak-kB cpu-seconds" of one run (validate exits 3 on a
# log with errors: that is no failure here).
run() {
  /usr/bin/time -o "$times" -f "%e %M %U %S" "$cli" "$@" >/dev/null 2>&1 || true
  tail -1 "$times" | awk '{ print $1, $2, $3 + $4 }'
}
# better <a> <b>: whether run a took less time than run b (or b is empty).
better() { [[ -z $2 ]] || awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN{exit !(a<b)}'; }

for file in "$@"; do
  echo "$(basename "$file"), best of $runs:"
  printf '  %-16s %8s %7s %8s %7s %9s\n' profile seconds ratio "cpu s" ratio "peak MB"
  declare -A best=()
  for ((i = 0; i < runs; ++i)); do
    for choice in none "${choices[@]}"; do
      if [[ $choice == none ]]; then line=$(run validate "$file"); else line=$(run validate --profile "$choice" "$file"); fi
      better "$line" "${best[$choice]:-}" && best[$choice]=$line
    done
  done
  for choice in none "${choices[@]}"; do
    awk -v c="$choice" -v l="${best[$choice]}" -v base="${best[none]}" 'BEGIN {
      split(l, v, " "); split(base, b, " ")
      printf "  %-16s %8.2f %6.2fx %8.2f %6.2fx %9.0f\n", c, v[1], v[1] / b[1], v[3], v[3] / b[3], v[2] / 1024 }'
  done
  unset best
done
