#!/usr/bin/env bash
# tallyscope-cli stats: its output for small logs and its exit codes.
#   check_stats.sh <tallyscope-cli> <fixtures folder> <fail_reads library>
set -u
cli=$1 fixtures=$2 fail_reads=$3
source "$(dirname "$0")/lib.sh"

stats=$fixtures/stats
no_entries="No valid entries found."
# file | exit code | standard output (a file beside the log, or the text itself) | standard error
cases=(
  "$stats/bands.adi|0|@$stats/bands.txt|"
  "$stats/frequencies.adi|0|@$stats/frequencies.txt|"
  "$stats/no-mode.adi|4|Not enough data for calculation.|"
  "$stats/missing.adi|1||tallyscope-cli: $stats/missing.adi: No such file or directory"$'\n'"$no_entries"
  "$fixtures/adif/header-only.adi|1||tallyscope-cli: $fixtures/adif/header-only.adi: No QSO records found"$'\n'"$no_entries"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file code expected_out expected_err <<<"$entry"
  expected_err=${entry##*|}  # it may hold a line feed
  [[ $expected_out == @* ]] && expected_out=$(cat "${expected_out#@}")
  run "$cli" stats "$file"
  [[ $rc -eq $code ]] || fail "stats $file: exit $rc, expected $code"
  [[ $out == "$expected_out" ]] || { fail "stats $file: standard output"; diff <(echo "$expected_out") <(echo "$out"); }
  [[ $err == "$expected_err" ]] || fail "stats $file: standard error: $err"
done

# Bands are upper-cased as the window does it, also where the user's locale is the plain C
# one (lib.sh runs everything under LC_ALL=C): as UTF-8, so the accented band is "2MÉ".
printf '<CALL:4>W1AW <MODE:2>CW <BAND:4>2m\xc3\xa9 <EOR>\n<CALL:4>K1AA <MODE:2>CW <BAND:4>2M\xc3\x89 <EOR>\n' >"$work/accents.adi"
for locale in "LC_ALL=C" "LANG=C" "LANG="; do
  env -u LC_ALL -u LANG -u LC_CTYPE "$locale" "$cli" stats "$work/accents.adi" >"$work/out" 2>"$work/err"
  [[ $? -eq 0 && $(cat "$work/out") == $'QSOs: 2\nUnique Callsigns: 2\n2M\xc3\x89\t2\t' ]] ||
    fail "stats under $locale: $(cat "$work/out" "$work/err")"
done

# Bad usage.
for args in "stats" "stats a.adi b.adi"; do
  # shellcheck disable=SC2086  # the words of each case are its arguments
  run "$cli" $args
  [[ $rc -eq 2 && -z $out && $err == usage:* ]] || fail "'$args': exit $rc, expected the usage and 2"
done

# A file that cannot be read to its end: the statistics of what was read, then exit 5. The
# disk gives up in the record of JA1ABC, the seventh.
cut=$(grep -b -o '<CALL:6>JA1ABC' "$stats/bands.adi" | cut -d: -f1)
TALLYSCOPE_FAIL_READS_FROM=$cut LD_PRELOAD=$fail_reads run "$cli" stats "$stats/bands.adi"
expected=$'QSOs: 6\nUnique Callsigns: 5\n\t1\t1\n20M\t3\t2\n20M \t1\t\n40M\t1\t'
[[ $rc -eq 5 && $out == "$expected" ]] || fail "stats of a file cut short: exit $rc: $out"
[[ $err == "tallyscope-cli: $stats/bands.adi could not be read to its end; the statistics cover what was read" ]] ||
  fail "stats of a file cut short: standard error: $err"

# Output that cannot be written.
if [[ -w /dev/full ]]; then
  "$cli" stats "$stats/bands.adi" >/dev/full 2>"$work/err"
  rc=$?
  [[ $rc -eq 6 && $(cat "$work/err") == "tallyscope-cli: cannot write the statistics: No space left on device" ]] ||
    fail "stats to a full disk: exit $rc: $(cat "$work/err")"
fi

[[ $failed -eq 0 ]] && echo "tallyscope-cli stats prints what it should"
exit $failed
