#!/usr/bin/env bash
# Real-window smoke test: starts the program with a log on its command line on an X server of
# its own, waits for its window, takes a screenshot, closes the window with Escape and checks
# that the key file, which held only the log as the one opened last, now holds the window's
# placement.
#   smoke_window.sh <tallyscope executable> <log.adi> <work folder>
# Exits 77 (skipped) when xvfb-run or xdotool is missing.
set -euo pipefail

program=$1 log=$2 work=$3

source "$(dirname "$0")/smoke_start.sh"
smoke_on_own_display "xwininfo import" "$@"
smoke_start_program
keyfile=$XDG_CONFIG_HOME/Corvane/Fieldmark/Tallyscope.ini
xwininfo -id "$window" | grep -E 'Width|Height'
sleep 1  # let it paint

import -window root "$work/screen.png"
colours=$(convert "$work/screen.png" -format %k info:)
echo "screenshot: $work/screen.png ($colours colours)"
(( colours > 8 )) || { echo "the screenshot is almost blank"; exit 1; }
# Opening the log records it among the recent files; the placement waits for the close.
grep -qx "RecentFile1=\"$(realpath "$log")\"" "$keyfile" || { echo "the log was not recorded as opened"; exit 1; }
! grep -qE '^(Left|Top|Right|Bottom|OnTop)=' "$keyfile" || { echo "the placement was stored before the window closed"; exit 1; }

# The window closes on the key press, so sending the release may fail: the wait below decides.
xdotool key --window "$window" Escape 2>/dev/null || true
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "Escape did not close the window"; exit 1; fi
wait "$pid" || { echo "the program failed"; cat "$work/stderr.txt"; exit 1; }
trap - EXIT

echo "key file:" && cat "$keyfile"
for value in Left Top Right Bottom OnTop; do
  grep -q "^$value=dword:[0-9a-f]\{8\}$" "$keyfile" || { echo "no $value in the key file"; exit 1; }
done
echo "smoke test passed"
