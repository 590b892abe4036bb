#!/usr/bin/env bash
# The layering check catches what a planted include breaks: each case copies src/, plants one
# line in one file (or a new file), runs the check and expects its verdict.
#   planted_includes.sh <cmake> <check_layers.cmake> <src folder> <work folder> <Qt dirs>
set -uo pipefail
cmake=$1 check=$2 src=$3 work=$4 qt_dirs=$5
failed=0

# file | planted line | what the check says, empty when it passes | qt: needs the Qt folders
cases=(
  'table/CellTable.cpp|#include <base/GridTypes.h>|'
  'grid/GridLayout.cpp|#include <QWidget>||qt'
  'settings/GridSettings.cpp|#include <QtCore/QString>|'
  'table/CellTable.cpp|#include "grid/GridLayout.h"|layer grid is not below table'
  'table/CellTable.cpp|#include <grid/GridLayout.h>|layer grid is not below table'
  'check/BandPlan.cpp|  #  include "settings/GridSettings.h"|layer settings is not below check'
  'adif/AdifText.cpp|#include "../grid/GridCtrl.h"|climbs out of its folder'
  'adif/AdifText.h|#include <table/../ui/FindDlg.h>|climbs out of its folder'
  'settings/GridSettings.cpp|#include <QtWidgets/QWidget>|a headless layer uses QtWidgets'
  'images/PngImage.cpp|#include <QtGui/QImage>|a headless layer uses QtGui'
  'settings/GridSettings.h|#include <QWidget>|a headless layer uses QtWidgets|qt'
  'base/CellNumbers.cpp|#include <QtWidgets>|a headless layer uses QtWidgets|qt'
  'misc/Stray.h|#pragma once|misc/Stray.h: in no layer'
  'Stray.cpp|int stray;|Stray.cpp: in no layer'
)

for entry in "${cases[@]}"; do
  IFS='|' read -r file line expected needs <<<"$entry"
  if [[ -z $qt_dirs && $needs == qt ]]; then
    echo "skipped without the Qt widget folders: $file: $line"
    continue
  fi
  rm -rf "$work" && mkdir -p "$work" && cp -r "$src" "$work/src"
  mkdir -p "$(dirname "$work/src/$file")"
  printf '%s\n' "$line" >>"$work/src/$file"
  output=$("$cmake" -DSRC="$work/src" -DWIDGET_QT_DIRS="$qt_dirs" -P "$check" 2>&1)
  status=$?
  if [[ -z $expected ]]; then
    [[ $status -eq 0 ]] || { echo "FAIL: $file: '$line' should pass:"; echo "$output"; failed=1; }
  elif [[ $status -eq 0 ]]; then
    echo "FAIL: $file: '$line' passed the check"; failed=1
  elif [[ $output != *"$expected"* ]]; then
    echo "FAIL: $file: '$line' failed without '$expected':"; echo "$output"; failed=1
  fi
done
rm -rf "$work"
[[ $failed -eq 0 ]] && echo "every planted include judged as expected"
exit $failed
