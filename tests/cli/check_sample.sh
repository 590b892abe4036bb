#!/usr/bin/env bash
# What tallyscope-cli finds in the sample log that ships with the program: each command's
# standard output for examples/sample.adi against a file of what it should print, and its
# exit code. When the sample or a command's findings change on purpose, write the new output
# over the file and read the difference before committing it, e.g.
#   build/src/cli/tallyscope-cli check examples/sample.adi > tests/fixtures/sample/check.txt
#   build/src/cli/tallyscope-cli validate examples/sample.adi > tests/fixtures/sample/validate.txt
#   build/src/cli/tallyscope-cli dupes examples/sample.adi > tests/fixtures/sample/dupes.txt
#   check_sample.sh <tallyscope-cli> <sample.adi> <folder of the expected outputs>
set -u
cli=$1 sample=$2 expected=$3
source "$(dirname "$0")/lib.sh"
# No band or mode lists of the user's.
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

# command | exit code | the file of its standard output
cases=(
  "check|3|check.txt"
  "validate|3|validate.txt"
  "dupes|3|dupes.txt"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r command code file <<<"$entry"
  # shellcheck disable=SC2086  # the words of a command are its arguments
  run "$cli" $command "$sample"
  [[ $rc -eq $code ]] || fail "$command: exit $rc, expected $code"
  [[ -z $err ]] || fail "$command: standard error: $err"
  diff -u "$expected/$file" "$work/out" || fail "$command: the output differs from $file (above)"
done

[[ $failed -eq 0 ]] && echo "tallyscope-cli finds in the sample what it should"
exit $failed
