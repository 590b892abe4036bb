#!/usr/bin/env bash
# Takes the screenshot that the README and the AppStream metainfo (res/tallyscope.metainfo.xml.in)
# show: the program's window on the sample log after its content check (Check, Ctrl+D), as a
# new user sees it with the default settings, on a virtual display of its own. The PNG is
# committed as docs/screenshots/main-window.png; publish it at the address the metainfo names.
#   scripts/screenshot.sh [out.png] [build-dir]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$top/docs/screenshots/main-window.png}")
build=${2:-$top/build}

if [[ "${SCREENSHOT_INNER:-}" != 1 ]]; then
  SCREENSHOT_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$out" "$build"
fi

settings=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$settings"' EXIT
HOME=$settings XDG_CONFIG_HOME=$settings/config XDG_DATA_HOME=$settings/data \
  "$build/src/app/tallyscope" "$top/examples/sample.adi" &
pid=$!

# wait_for <title pattern>: the id of a visible window of that title.
wait_for() {
  local window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [[ -n $window ]] && { echo "$window"; return; }
    sleep 0.1
  done
  echo "no window titled $1 showed" >&2
  exit 1
}
window=$(wait_for '^Tallyscope - ')
xdotool windowsize "$window" 1000 700
sleep 1  # the load's progress dialog closes 200 ms after the window shows; commands wait for it
# The check ends with its messages, one box after the other, captioned "Tallyscope"; Return
# closes each. Keys go to the focused window, as a user's do.
xdotool windowfocus --sync "$window" key ctrl+d
box=$(wait_for '^Tallyscope$')
while [[ -n $box ]]; do
  xdotool windowfocus --sync "$box" key Return
  sleep 0.5
  box=$(xdotool search --onlyvisible --name '^Tallyscope$' 2>/dev/null | head -1 || true)
done
sleep 1  # let it paint where the boxes were
import -window "$window" "$out"
echo "$out"
