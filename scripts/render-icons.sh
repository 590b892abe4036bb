#!/usr/bin/env bash
# Renders the icon sources (res/icons/*.svg) to the PNG sizes the program uses. Run it after
# changing an SVG and commit the PNGs; the build uses the PNGs only. Needs rsvg-convert
# (Debian package librsvg2-bin).
set -euo pipefail
icons=$(cd "$(dirname "$0")/../res/icons" && pwd)
mkdir -p "$icons/png"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$icons/tallyscope.svg" -o "$icons/png/128-$size.png"
done
for size in 32 48 64; do
  rsvg-convert -w "$size" -h "$size" "$icons/about.svg" -o "$icons/png/129-$size.png"
done
