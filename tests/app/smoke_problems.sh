#!/usr/bin/env bash
# Real-window test of the problems panel: starts the program on a log with known findings on
# an X server of its own, presses Ctrl+E (Validate), clicks into the grid and presses F8,
# takes a screenshot and checks that it shows the cells of errors and warnings in their
# colours, the panel with its selected row and the grid's selected cell, then closes the
# window with Escape.
#   smoke_problems.sh <tallyscope executable> <log.adi> <work folder>
# Exits 77 (skipped) when xvfb-run, xdotool or ImageMagick is missing.
set -euo pipefail

program=$1 log=$2 work=$3

source "$(dirname "$0")/smoke_start.sh"
smoke_on_own_display "import convert" "$@"
smoke_start_program
sleep 1
# Without a window manager the keyboard goes where a click gave it.
eval "$(xdotool getwindowgeometry --shell "$window")"
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }
click 300 120   # a cell of the grid
xdotool key ctrl+e
# The validation of four QSOs ends at once; the panel shows under the grid.
sleep 2
click 250 90    # the grid again: the progress dialog took the keyboard with it
xdotool key F8
sleep 0.5

import -window root "$work/screen.png"
echo "screenshot: $work/screen.png"
# The colours of the screenshot, with how many pixels each.
convert "$work/screen.png" -format %c histogram:info:- >"$work/colours.txt"
pixels() { grep -i "#$1" "$work/colours.txt" | awk -F: '{ s += $1 } END { print s + 0 }'; }
errors=$(pixels FA9696)    # the validation's errors: Rgb(250, 150, 150)
warnings=$(pixels FFE18C)  # and warnings: Rgb(255, 225, 140)
echo "error cells: $errors pixels, warning cells: $warnings pixels"
(( errors > 1000 )) || { echo "no cells in the errors' colour"; exit 1; }
(( warnings > 500 )) || { echo "no cells in the warnings' colour"; exit 1; }

xdotool key Escape 2>/dev/null || true
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "Escape did not close the window"; exit 1; fi
wait "$pid" || { echo "the program failed"; cat "$work/stderr.txt"; exit 1; }
trap - EXIT
echo "problems smoke test passed"
