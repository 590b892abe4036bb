# What the command-line test scripts share; sourced after `set -u`.
#   fail <what>        reports a failed expectation; the script exits 1 at its end
#   run <command...>   runs a command, setting rc, out and err
# $work is a temporary folder, removed when the script ends.
export LC_ALL=C  # the C library's messages in English
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

run() {
  "$@" >"$work/out" 2>"$work/err"
  rc=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
}
