#!/usr/bin/env bash
# The compiler refuses what the layer order forbids: a file of check/ compiles with a header of
# a layer below it, and fails on one of a layer beside it (settings) or above it (grid),
# given the include folders that the check layer's library is built with.
#   compile_planted.sh <c++ compiler> <work folder> <include folders...>
set -uo pipefail
compiler=$1 work=$2
shift 2
flags=()
for dir in "$@"; do flags+=("-I$dir"); done
mkdir -p "$work"
failed=0

# header | compiles: yes or no
cases=(
  'table/CellTable.h|yes'
  'settings/GridSettings.h|no'
  'grid/GridLayout.h|no'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r header compiles <<<"$entry"
  printf '#include "%s"\n' "$header" >"$work/planted.cpp"
  if output=$("$compiler" -std=c++17 -fsyntax-only "${flags[@]}" "$work/planted.cpp" 2>&1); then
    [[ $compiles == yes ]] || { echo "FAIL: check/ compiles with $header"; failed=1; }
  elif [[ $compiles == yes ]]; then
    echo "FAIL: check/ does not compile with $header:"; echo "$output"; failed=1
  elif [[ $output != *"$header: No such file or directory"* ]]; then
    echo "FAIL: check/ fails on $header for another reason:"; echo "$output"; failed=1
  fi
done
[[ $failed -eq 0 ]] && echo "the compiler keeps check/ to its layers"
exit $failed
