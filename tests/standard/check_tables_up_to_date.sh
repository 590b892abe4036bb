#!/usr/bin/env bash
# Runs the generator of the ADIF tables on the export beside the checkout and compares its
# output with the committed src/standard/AdifTablesData.cpp. Exit 77 (skipped) without the
# export or python3.
set -euo pipefail
top=$1
export_file=${TALLYSCOPE_ADIF_EXPORT:-$top/../shared/adif-spec/ADIF_316_all.json}
if [[ ! -f $export_file ]] || ! command -v python3 >/dev/null; then
  echo "skipped: no $export_file or no python3"
  exit 77
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
python3 "$top/scripts/generate-adif-tables.py" "$export_file" -o "$out"
if ! diff -u "$top/src/standard/AdifTablesData.cpp" "$out" | head -40; then :; fi
cmp -s "$top/src/standard/AdifTablesData.cpp" "$out" || {
  echo "src/standard/AdifTablesData.cpp is not what scripts/generate-adif-tables.py makes: run it again"
  exit 1
}
echo "the committed tables are the generator's"
