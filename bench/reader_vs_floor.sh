#!/usr/bin/env bash
# Times `tallyscope-cli dump LOG > /dev/null` against the floor (one pass that counts "<EOR>"
# markers, ../shared/bench/floor_eor.c) in the same run, on logs of the shared generator:
# all cores, pinned to two CPUs, pinned to one CPU, and the peak resident memory against the
# file's size. Each figure is the best of RUNS runs (default 5), because other work on the
# machine only ever makes a run slower; a log smaller than 1M QSOs gets proportionally more
# runs (up to 10 times as many), so that every size is measured for about as long. Beside the
# time on all CPUs the processor time (user and system, the least of the runs) is given per
# megabyte: it tells the cost of the work from the waits of a short run.
#
#   bench/reader_vs_floor.sh [build-dir] [QSOS...]      (default: 100000 1000000 3000000)
#
# Needs python3 (the generator), a C compiler (the floor), taskset and GNU time; the shared
# generator and floor are looked for in ../shared/bench (or $TALLYSCOPE_SHARED). The logs are
# written once into build-dir/bench-data (3M QSOs make a 1 GB file).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(100000 1000000 3000000)
shared=${TALLYSCOPE_SHARED:-$top/../shared/bench}
runs=${RUNS:-5}
data=$build/bench-data
cli=$build/src/cli/tallyscope-cli
mkdir -p "$data"
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (Debian package 'time')" >&2; exit 1; }
[[ -x $cli ]] || { echo "build first: scripts/build.sh $build" >&2; exit 1; }
floor=$data/floor_eor
[[ $floor -nt $shared/floor_eor.c ]] || cc -O2 -o "$floor" "$shared/floor_eor.c"

cpus=$(nproc)
two="0,1"
[[ $cpus -ge 2 ]] || two="0"

best() {  # best() CPUS CMD...: prints "seconds peak-kB cpu-seconds" of $size_runs runs: the
           # fastest run's time and peak, and the least processor time of any run
  local cpus=$1 best="" cpu="" line start end pin=() used
  shift
  [[ $cpus == all ]] || pin=(taskset -c "$cpus")
  for ((i = 0; i < size_runs; ++i)); do
    start=$(date +%s%N)
    "${pin[@]}" /usr/bin/time -o "$data/time.txt" -f "%M %U %S" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    read -r peak user system < <(tail -1 "$data/time.txt")
    line="$(awk -v d=$((end - start)) 'BEGIN{printf "%.3f", d / 1e9}') $peak"
    if [[ -z $best ]] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN{exit !(a<b)}'; then best=$line; fi
    used=$(awk -v u="$user" -v s="$system" 'BEGIN{printf "%.2f", u + s}')
    if [[ -z $cpu ]] || awk -v a="$used" -v b="$cpu" 'BEGIN{exit !(a<b)}'; then cpu=$used; fi
  done
  echo "$best $cpu"
}

# The generator writes at most 2M QSOs a file: larger logs are pieces of different seeds, the
# later ones without their header.
generate() {
  local n=$1 log=$2 seed=1 piece
  rm -f "$log.tmp"
  while ((n > 0)); do
    piece=$((n < 2000000 ? n : 2000000))
    python3 "$shared/gen_adif.py" "$piece" --seed "$seed" -o "$log.piece" >/dev/null
    if ((seed == 1)); then cat "$log.piece" >>"$log.tmp"; else sed '1,/<EOH>/d' "$log.piece" >>"$log.tmp"; fi
    n=$((n - piece))
    seed=$((seed + 1))
  done
  rm -f "$log.piece" "$log.piece.meta.json"
  mv "$log.tmp" "$log"
}

echo "machine: $cpus CPUs, load $(cut -d' ' -f1-3 /proc/loadavg); best of $runs runs (of more for a smaller log)"
printf '%9s %8s | %-22s | %-22s | %-22s | %9s %8s\n' QSOs "file MB" "all CPUs: s, x floor" \
  "CPUs $two: s, x floor" "CPU 0: s, x floor" "peak MB" "peak/file"
for n in "${sizes[@]}"; do
  log=$data/gen-$n.adi
  [[ -f $log ]] || generate "$n" "$log"
  bytes=$(stat -L -c %s "$log")
  size_runs=$((n >= 1000000 ? runs : runs * (1000000 / n < 10 ? 1000000 / n : 10)))
  row=()
  for where in all "$two" 0; do
    read -r floor_s _ < <(best "$where" "$floor" "$log")
    read -r dump_s dump_kb dump_cpu < <(best "$where" "$cli" dump "$log")
    row+=("$floor_s" "$dump_s")
    [[ $where == all ]] && { peak_kb=$dump_kb; cpu_all=$dump_cpu; }
    [[ $where == all && $n == 1000000 ]] && dump_1m=$dump_s
  done
  awk -v n="$n" -v b="$bytes" -v k="$peak_kb" -v c="$cpu_all" -v r="${row[*]}" 'BEGIN {
    split(r, t, " ")
    printf "%9d %8.1f |", n, b / 1e6
    for (i = 1; i <= 6; i += 2)
      printf " %5.2f s = %5.2f x %5.3f |", t[i + 1], (t[i] > 0 ? t[i + 1] / t[i] : 0), t[i]
    printf " %9.1f %8.2f\n", k / 1024, k * 1024 / b
    printf "%9s %8s   all CPUs %.2f ms/MB (processor time %.2f ms/MB), one CPU %.2f ms/MB\n", "", "",
      t[2] * 1e9 / b, c * 1e9 / b, t[6] * 1e9 / b }'
done
echo "(x floor: the dump's time over the floor's in the same setting; the floor's time follows it)"

# The window: the 1M log (or the last one measured) from the load command to the painted grid
# with sized columns, against the dump's time on all CPUs.
window=$build/bench/bench_load_window
if [[ -x $window ]]; then
  [[ -n ${dump_1m:-} ]] && { n=1000000; log=$data/gen-$n.adi; row[1]=$dump_1m; }
  painted=$("$window" "$n" "$runs" "$log" 2>/dev/null | awk '/^load and paint:/ { if (!best || $4 < best) best = $4 } END { print best }')
  moved=$("$window" "$n" 1 "$log" 2>/dev/null | grep -m1 '^  bar:' || true)
  awk -v p="$painted" -v d="${row[1]}" -v m="$moved" 'BEGIN {
    printf "window, %s QSOs: load to painted grid %.2f s = %.2f x the dump on all CPUs\n%s\n", "'"$n"'", p / 1000, p / 1000 / d, m }'
fi
