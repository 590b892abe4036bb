#!/usr/bin/env bash
# tallyscope-cli export: the rows and fields asked for, the split into parts, standard output,
# the exit codes, and files that a full disk or a folder without write access leave whole.
#   check_export.sh <tallyscope-cli> <fail_reads library> <fail_writes library>
set -u
cli=$1 fail_reads=$2 fail_writes=$3
source "$(dirname "$0")/lib.sh"

log=$work/log.adi
printf '%s\n' 'A small log' '<EOH>' \
  '<call:5>K1ABC <BAND:3>20M <QSO_DATE:8>20240105 <FREQ:6>14.074 <EOR>' \
  '<call:4>W1AW <BAND:3>40M <QSO_DATE:8>20231231 <FREQ:5>7.030 <EOR>' \
  '<call:5>K1XYZ <BAND:3>20m <QSO_DATE:8>20240301 <EOR>' \
  '<call:5>DL1ZZ <BAND:3>20M <QSO_DATE:8>20240302 <FREQ:6>14.200 <EOR>' >"$log"
records() { grep -c '<EOR>' "$1"; }
body() { sed -n '/<EOH>/,$p' "$1" | tail -n +2; }

# The rows --where lets through, the fields --columns names in its order, their spellings.
run "$cli" export --where 'BAND=20M QSO_DATE>=20240101 CALL=K1*' --columns band,CALL "$log" "$work/out.adi"
[[ $rc -eq 0 && -z $out && -z $err ]] || fail "export --where --columns: exit $rc: $err"
expected=$'<BAND:3>20M <call:5>K1ABC <EOR>\n<BAND:3>20m <call:5>K1XYZ <EOR>'
[[ $(body "$work/out.adi") == "$expected" ]] || fail "export --where --columns wrote: $(body "$work/out.adi")"
grep -q '^<PROGRAMID:10>Tallyscope$' "$work/out.adi" || fail "the export has no PROGRAMID"

# The format from --format, else from OUT's extension; standard output as "-".
run "$cli" export --format=csv --where FREQ\>10 "$log" -
[[ $rc -eq 0 && $out == $'call,BAND,QSO_DATE,FREQ\r\nK1ABC,20M,20240105,14.074\r\nDL1ZZ,20M,20240302,14.200\r' ]] ||
  fail "export --format=csv to standard output: exit $rc: $out"
run "$cli" export "$log" "$work/out.adx"
[[ $rc -eq 0 && $(grep -c '<RECORD>' "$work/out.adx") -eq 4 ]] || fail "export to .adx: exit $rc: $err"

# The log's declarations of the user-defined fields written go into the header again.
printf '%s\n' 'h' '<USERDEF1:3:N>EPC <USERDEF2:19:E>SWEATERSIZE,{S,M,L}' '<EOH>' \
  '<CALL:4>W1AW <sweatersize:1>M <EPC:1>7 <EOR>' >"$work/userdef.adi"
run "$cli" export --columns sweatersize,call "$work/userdef.adi" "$work/userdef-out.adi"
[[ $rc -eq 0 && $(grep -c USERDEF "$work/userdef-out.adi") -eq 1 ]] &&
  grep -q '^<USERDEF1:19:E>SWEATERSIZE,{S,M,L}$' "$work/userdef-out.adi" ||
  fail "export of declared fields: exit $rc: $(cat "$work/userdef-out.adi")"
run "$cli" export "$work/userdef.adi" "$work/userdef-out.adx"
grep -q '<USERDEF FIELDID="1" TYPE="E" ENUM="{S,M,L}">sweatersize</USERDEF>' "$work/userdef-out.adx" &&
  grep -q '<USERDEF FIELDID="2" TYPE="N">EPC</USERDEF>' "$work/userdef-out.adx" ||
  fail "ADX of declared fields: $(cat "$work/userdef-out.adx")"

# --split: parts of at most N records, named after OUT; a part left from an earlier, longer
# split is pointed out.
run "$cli" export --split 3 "$log" "$work/part.adi"
[[ $rc -eq 0 && $(records "$work/part-1.adi") -eq 3 && $(records "$work/part-2.adi") -eq 1 &&
   ! -e $work/part-3.adi && -z $err ]] || fail "export --split 3: exit $rc: $err"
run "$cli" export --split 1 "$log" "$work/part"
[[ $rc -eq 0 && $(records "$work/part-4.adi") -eq 1 ]] || fail "export --split 1: exit $rc: $err"
run "$cli" export --split 2 "$log" "$work/part"
[[ $rc -eq 0 && $err == "tallyscope-cli: note: $work/part-3.adi is not part of this export" ]] ||
  fail "a part left from an earlier split: exit $rc: $err"

# Bad usage: the usage for a wrong shape, the reason for a wrong value; exit 2, nothing written.
for args in "export" "export $log" "export $log a b" "export --bogus 1 $log $work/x.adi" \
            "export $log $work/x.adi --where"; do
  # shellcheck disable=SC2086  # the words of each case are its arguments
  run "$cli" $args
  [[ $rc -eq 2 && -z $out && $err == usage:* ]] || fail "'$args': exit $rc, expected the usage and 2"
done
reasons=(
  "--where|CALL=|QSO_DATE>=2024|tallyscope-cli: --where: \"QSO_DATE>=2024\": QSO_DATE compares dates, and \"2024\" is not one (YYYYMMDD; for a part of a date, 2024*)."
  "--where|GRID=FN42||tallyscope-cli: --where: \"GRID=FN42\": this log has no field GRID."
  "--columns|CALL,GRID||tallyscope-cli: --columns: this log has no field GRID."
  "--format|xml||tallyscope-cli: --format: xml is none of adi, adx and csv"
  "--split|0||tallyscope-cli: --split: 0 is not a number of records above 0"
)
for entry in "${reasons[@]}"; do
  IFS='|' read -r option value extra expected <<<"$entry"
  run "$cli" export "$option" "$value${extra:+ $extra}" "$log" "$work/x.adi"
  [[ $rc -eq 2 && -z $out && $err == "$expected" && ! -e $work/x.adi ]] ||
    fail "export $option '$value': exit $rc: $err"
done
run "$cli" export "$log" "$work/log.txt"
[[ $rc -eq 0 && $(records "$work/log.txt") -eq 4 ]] || fail "export to a name without a format: exit $rc: $err"
run "$cli" export --split 2 "$log" -
[[ $rc -eq 2 && $err == "tallyscope-cli: --split writes files, not standard output" ]] ||
  fail "export --split to standard output: exit $rc: $err"
run "$cli" export "$work/missing.adi" "$work/x.adi"
[[ $rc -eq 1 && ! -e $work/x.adi ]] || fail "export of a missing log: exit $rc"

# Output that cannot be written: exit 6, and the file that was there is left whole, with no
# file of the export beside it.
cp "$log" "$work/keep.adi"
kept=$(cat "$work/keep.adi")
left_whole() { [[ $(cat "$work/keep.adi") == "$kept" && $(ls "$work" | grep -c keep) -eq 1 ]]; }
TALLYSCOPE_FAIL_WRITES_AFTER=100 LD_PRELOAD=$fail_writes run "$cli" export "$log" "$work/keep.adi"
[[ $rc -eq 6 && $err == "tallyscope-cli: Cannot write $work/keep.adi: the disk is full. Nothing was changed." ]] ||
  fail "export onto a full disk: exit $rc: $err"
left_whole || fail "a full disk harmed the file"
TALLYSCOPE_DENY_CREATE_IN=$work LD_PRELOAD=$fail_writes run "$cli" export "$log" "$work/keep.adi"
[[ $rc -eq 6 && $err == "tallyscope-cli: Cannot write $work/keep.adi: the folder $work does not allow writing. Nothing was changed." ]] ||
  fail "export into a folder without write access: exit $rc: $err"
left_whole || fail "a folder without write access harmed the file"
if [[ -w /dev/full ]]; then
  "$cli" export "$log" - >/dev/full 2>"$work/err"
  rc=$?; [[ $rc -eq 6 && $(cat "$work/err") == "tallyscope-cli: cannot write the export: No space left on device" ]] ||
    fail "export to a full standard output: exit $rc: $(cat "$work/err")"
fi

# A log that cannot be read to its end: the export of what was read, then exit 3.
cut=$(grep -b -o '<call:5>K1XYZ' "$log" | cut -d: -f1)
TALLYSCOPE_FAIL_READS_FROM=$cut LD_PRELOAD=$fail_reads run "$cli" export "$log" "$work/cut.adi"
[[ $rc -eq 3 && $(records "$work/cut.adi") -eq 2 &&
   $err == "tallyscope-cli: $log could not be read to its end; the export holds what was read" ]] ||
  fail "export of a log cut short: exit $rc: $err"

[[ $failed -eq 0 ]] && echo "tallyscope-cli export holds"
exit $failed
