#!/usr/bin/env bash
# The ThreadSanitizer stage (scripts/tsan-tests.sh) fails on a tree without concurrency tests
# and passes on one whose labelled test passes.
#   tsan_stage.sh <scripts/tsan-tests.sh> <work folder>
set -uo pipefail
stage=$1 work=$2
failed=0

# tree | what its CTestTestfile.cmake holds | expected exit: 0 or "fails"
cases=(
  'none|add_test(plain /bin/true)|fails'
  'empty||fails'
  'labelled|add_test(concurrent /bin/true)
set_tests_properties(concurrent PROPERTIES LABELS tsan)|0'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r -d '' tree testfile expected <<<"$entry"
  expected=${expected%$'\n'}
  rm -rf "${work:?}/$tree" && mkdir -p "$work/$tree"
  printf '%s\n' "$testfile" >"$work/$tree/CTestTestfile.cmake"
  output=$("$stage" "$work/$tree" 2>&1)
  status=$?
  if [[ $expected == 0 && $status -ne 0 ]]; then
    echo "FAIL: the stage fails on the tree '$tree':"; echo "$output"; failed=1
  elif [[ $expected == fails && $status -eq 0 ]]; then
    echo "FAIL: the stage passes on the tree '$tree', which has no concurrency test:"
    echo "$output"; failed=1
  fi
done
rm -rf "$work"
[[ $failed -eq 0 ]] && echo "the stage fails without concurrency tests"
exit $failed
