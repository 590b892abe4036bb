#!/usr/bin/env bash
# Takes the screenshot that the AppStream metainfo shows (res/tallyscope.metainfo.xml.in): the
# program's window on the sample log, as a new user sees it, on a virtual display of its own.
# Publish the PNG at the address the metainfo names.
#   scripts/screenshot.sh [out.png] [build-dir]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$top/main-window.png}")
build=${2:-$top/build}

if [[ "${SCREENSHOT_INNER:-}" != 1 ]]; then
  SCREENSHOT_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$out" "$build"
fi

settings=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$settings"' EXIT
HOME=$settings XDG_CONFIG_HOME=$settings/config XDG_DATA_HOME=$settings/data \
  "$build/src/app/tallyscope" "$top/examples/sample.adi" &
pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^Tallyscope - ' 2>/dev/null | head -1 || true)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "the window did not show" >&2; exit 1; }
xdotool windowsize "$window" 1000 700
sleep 1  # let it lay out and paint
import -window "$window" "$out"
echo "$out"
