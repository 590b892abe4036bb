#!/usr/bin/env bash
# The command-line conventions of both programs: --help and --version on standard output with
# exit 0, bad usage on standard error with exit 2, and tallyscope-cli's reasons for a file it
# cannot load.
#   check_conventions.sh <version> <tallyscope-cli> [<tallyscope>]
set -u
version=$1 cli=$2 gui=${3:-}
source "$(dirname "$0")/lib.sh"

# tallyscope-cli --help: every command and every exit code, on standard output.
run "$cli" --help
usage=$out
[[ $rc -eq 0 && -z $err ]] || fail "--help: exit $rc, stderr: $err"
[[ $usage == "usage: tallyscope-cli dump FILE"* ]] || fail "--help does not begin with the usage"
grep -q '^  dump FILE  ' <<<"$usage" || fail "--help does not list dump"
for code in 0 1 2 3 4; do
  grep -q "^  $code  ." <<<"$usage" || fail "--help does not tell exit code $code"
done
run "$cli" --version
[[ $rc -eq 0 && $out == "tallyscope-cli $version" && -z $err ]] || fail "--version: exit $rc: $out"

# Bad usage: the usage on standard error, nothing on standard output, exit 2.
bad_usage=(
  ""
  "bogus"
  "dump"
  "dump a.adi b.adi"
  "--help dump"
  "--version --help"
  "-h"
  "--HELP"
)
for args in "${bad_usage[@]}"; do
  # shellcheck disable=SC2086  # the words of each case are its arguments
  run "$cli" $args
  [[ $rc -eq 2 && -z $out && $err == "$usage" ]] ||
    fail "'$args': exit $rc, expected the usage and 2"
done

# A file that cannot be loaded: why, in the usual form, then the program's message; exit 1.
mkdir "$work/folder"
: >"$work/empty.adi"
printf 'Banner\n<ADIF_VER:5>3.1.4<EOH>\n' >"$work/header-only.adi"
mkfifo "$work/fifo.adi"
failures=(
  "$work/missing.adi|No such file or directory"
  "$work/empty.adi/x.adi|Not a directory"
  "$work/folder|Is a directory"
  "$work/empty.adi|The file is empty"
  "$work/header-only.adi|No QSO records found"
  "$work/fifo.adi|Not a regular file"
)
for entry in "${failures[@]}"; do
  file=${entry%%|*} reason=${entry#*|}
  run "$cli" dump "$file"
  expected="tallyscope-cli: $file: $reason"$'\n'"No valid entries found."
  [[ $rc -eq 1 && -z $out && $err == "$expected" ]] || fail "dump $file: exit $rc, stderr: $err"
done

# A log whose table would not fit in the memory: why, and nothing else; exit 1. Half a million
# records that each name a field of their own ask for a table of some 900 GB.
awk 'BEGIN { for (i = 0; i < 500000; ++i) printf "<CALL:4>W1AW<F%d:1>x<EOR>\n", i }' \
  >"$work/own.adi"
run "$cli" dump "$work/own.adi"
[[ $rc -eq 1 && -z $out &&
   $err == "tallyscope-cli: $work/own.adi: its table of 500001 rows and 500002 columns"* &&
   $err == *"that a table may take on this computer (half of its memory)" ]] ||
  fail "dump of a table too large: exit $rc, stderr: $err"

# A log named like an option is a file like any other.
cp "$work/header-only.adi" "$work/--help"
(cd "$work" && run "$cli" dump --help &&
  [[ $rc -eq 1 && $err == "tallyscope-cli: --help: No QSO records found"* ]]) ||
  fail "dump --help must load the file --help"

# Names with blanks, quotes, line breaks, a leading dash or a shell's characters are files like
# any other, read as they stand; no shell sees them.
printf '<CALL:4>W1AW<EOR>\n' >"$work/plain.adi"
names=("my log.adi" "a \"quoted\" 'log'.adi" $'two\nlines\n' "-n.adi" '$(touch x); `touch y`.adi')
for name in "${names[@]}"; do
  cp "$work/plain.adi" "$work/$name"
  (cd "$work" && run "$cli" dump "$name" &&
    [[ $rc -eq 0 && -z $err && $out == "Line"$'\t'"CALL"$'\n'"1"$'\t'"W1AW" ]]) ||
    fail "dump '$name': exit $rc, stderr: $err"
done
[[ ! -e $work/x && ! -e $work/y ]] || fail "a file name was run by a shell"

# Output that cannot be written.
if [[ -w /dev/full ]]; then
  printf '<CALL:4>W1AW<EOR>\n' >"$work/one.adi"
  "$cli" dump "$work/one.adi" >/dev/full 2>/dev/null
  rc=$?; [[ $rc -eq 4 ]] || fail "dump to a full disk: exit $rc, expected 4"
  "$cli" --help >/dev/full 2>/dev/null
  rc=$?; [[ $rc -eq 4 ]] || fail "--help to a full disk: exit $rc, expected 4"
fi

# A reader that stops early ends the program by SIGPIPE, quietly, as it ends any filter, also
# when the parent ignores the signal. The table (about 1 MB) is far more than a pipe holds.
awk 'BEGIN { for (i = 0; i < 50000; ++i) print "<CALL:6>W1AW/1<BAND:3>20M<EOR>" }' >"$work/big.adi"
for parent in default ignores; do
  status=$(
    [[ $parent == ignores ]] && trap '' PIPE
    "$cli" dump "$work/big.adi" 2>"$work/err" | head -1 >"$work/out"
    echo "${PIPESTATUS[0]}"
  )
  [[ $status -eq 141 && ! -s $work/err && $(cat "$work/out") == "Line"$'\t'"CALL"$'\t'"BAND" ]] ||
    fail "dump | head -1 (the parent's SIGPIPE: $parent): status $status, $(cat "$work/err")"
done

# The program: the same options, answered without a display.
if [[ -n $gui ]]; then
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
  run "$gui" --help
  gui_usage=$out
  [[ $rc -eq 0 && $out == "usage: tallyscope [FILE]"* && -z $err ]] ||
    fail "tallyscope --help: exit $rc"
  grep -q "^  2  bad usage" <<<"$gui_usage" || fail "tallyscope --help does not tell the exit codes"
  run "$gui" --version
  [[ $rc -eq 0 && $out == "tallyscope $version" ]] || fail "tallyscope --version: exit $rc: $out"
  run "$gui" --help "$work/one.adi"
  [[ $rc -eq 2 && -z $out && $err == "$gui_usage" ]] || fail "tallyscope --help FILE: exit $rc"
  # ./--help is a log to open: without a display that fails as any window would.
  run "$gui" ./--help
  [[ $rc -eq 1 && $err == "tallyscope: no display"* ]] || fail "tallyscope ./--help: exit $rc: $err"
fi

[[ $failed -eq 0 ]] && echo "command-line conventions hold"
exit $failed
