#!/usr/bin/env bash
# Runs `tallyscope-cli dump` on every ADIF fixture and compares the output with the
# fixture's .tsv beside it; a fixture without a .tsv must fail with exit code 1, saying that
# it holds no QSO record ("No QSO records found") and then "No valid entries found.".
set -u
cli=$1
fixtures=$2
failed=0
for adi in "$fixtures"/*.adi; do
  expected=${adi%.adi}.tsv
  actual=$(mktemp)
  errors=$(mktemp)
  "$cli" dump "$adi" >"$actual" 2>"$errors"
  rc=$?
  if [[ -f $expected ]]; then
    if [[ $rc -ne 0 ]] || ! cmp -s "$expected" "$actual"; then
      echo "FAIL $(basename "$adi"): exit $rc"; diff "$expected" "$actual" | head -20; failed=1
    fi
  elif [[ $rc -ne 1 || -s $actual ||
          $(cat "$errors") != "tallyscope-cli: $adi: No QSO records found"$'\n'"No valid entries found." ]]; then
    echo "FAIL $(basename "$adi"): expected the failed-load message, got exit $rc: $(cat "$errors")"; failed=1
  fi
  rm -f "$actual" "$errors"
done
# Bad usage.
"$cli" >/dev/null 2>&1; [[ $? -eq 2 ]] || { echo "FAIL: no arguments must exit 2"; failed=1; }
"$cli" dump >/dev/null 2>&1; [[ $? -eq 2 ]] || { echo "FAIL: dump without a file must exit 2"; failed=1; }
exit $failed
