#!/usr/bin/env bash
# tallyscope-cli under an address-space limit (ulimit -v, set in a child shell): whatever the
# limit, a command either ends as usual or, when the log does not fit, with exit 1 and the
# reason; never by a signal. Small files that once took far more memory than their size (one
# record of very many field names, a value of millions of line feeds) fit in little.
#   check_memory.sh CLI
set -u
cli=$1
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

# A sanitizer's shadow memory needs more address space than any such limit leaves.
if ! (ulimit -v 400000 && "$cli" --version) >/dev/null 2>&1; then
  echo "skipped: $cli does not start under an address-space limit (a sanitizer build?)"
  exit 77
fi

# limited KB COMMAND FILE: runs the command under the limit; sets rc, err.
limited() {
  local kb=$1
  shift
  (ulimit -v "$kb" && exec "$cli" "$@") >/dev/null 2>"$work/err"
  rc=$?
  err=$(cat "$work/err")
}

log=$work/big.adi
awk 'BEGIN { for (i = 0; i < 200000; i++)
  printf "<CALL:4>W1AW <BAND:3>20M <MODE:2>CW <QSO_DATE:8>20240101 <TIME_ON:4>1200 <EOR>\n" }' >"$log"
for kb in 60000 100000 150000 200000 300000 600000; do
  for command in dump check stats; do
    limited "$kb" "$command" "$log"
    case $command:$rc in
      dump:0 | check:0 | check:3 | stats:0) ;;
      *:1)
        [[ $err == "tallyscope-cli: $log: "*" would "* ]] ||
          fail "$command under $kb KB: exit 1 without the reason: $err"
        ;;
      *) fail "$command under $kb KB: exit $rc: $err" ;;
    esac
  done
done
limited 600000 dump "$log"
[[ $rc -eq 0 ]] || fail "dump under 600000 KB: the log fits there, yet exit $rc: $err"

# One record of 100000 field names (1.1 MB): a table of one row.
names=$work/names.adi
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "<F%d:1>x", i; print "<EOR>" }' >"$names"
limited 300000 dump "$names"
[[ $rc -eq 0 ]] || fail "one record of 100000 names under 300000 KB: exit $rc: $err"

# A value of 8 million line feeds (8 MB).
feeds=$work/feeds.adi
{ printf '<CALL:4>W1AW<COMMENT:8000000>'; head -c 8000000 /dev/zero | tr '\0' '\n'; printf '<EOR>\n'; } >"$feeds"
limited 300000 dump "$feeds"
[[ $rc -eq 0 ]] || fail "a value of 8 million line feeds under 300000 KB: exit $rc: $err"

exit $failed
