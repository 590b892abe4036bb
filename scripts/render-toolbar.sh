#!/usr/bin/env bash
# Renders the toolbar's images from their sources, res/images/toolbar/<index>-<command>.svg
# (32 x 32 each, in image-index order, the index counting from 0 without a gap), to the two
# strips the program uses:
#   res/images/toolbar.png  PNG 148: 32 pixels a source wide and 32 high, 8-bit RGBA, the
#                           images side by side
#   res/images/toolbar.bmp  bitmap 151: the same strip in 16 colours, magenta (#FF00FF) where
#                           the strip is more than half transparent; the fallback when the PNG
#                           cannot be decoded
# Run it after changing an SVG and commit both files; the build uses them as they are. Needs
# rsvg-convert (Debian package librsvg2-bin) and ImageMagick's convert (imagemagick).
set -euo pipefail
images=$(cd "$(dirname "$0")/../res/images" && pwd)
for tool in rsvg-convert convert identify; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (librsvg2-bin, imagemagick)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sources=()
while [[ -f $(compgen -G "$images/toolbar/${#sources[@]}-*.svg" | head -1) ]]; do
  sources+=("$(compgen -G "$images/toolbar/${#sources[@]}-*.svg" | head -1)")
done
all=$(compgen -G "$images/toolbar/*.svg" | wc -l)
[[ ${#sources[@]} -eq $all && $all -gt 0 ]] ||
  { echo "the sources are not numbered 0 to $((all - 1)), one each" >&2; exit 1; }
pieces=()
for svg in "${sources[@]}"; do
  piece=$work/$(basename "$svg" .svg).png
  rsvg-convert -w 32 -h 32 "$svg" -o "$piece"
  pieces+=("$piece")
done
convert "${pieces[@]}" +append -define png:color-type=6 -define png:bit-depth=8 \
  -strip "PNG32:$images/toolbar.png"

# 16 colours: magenta for the transparent part, 15 for the pictures. Edges become hard: a
# pixel is either picture or background.
convert "$images/toolbar.png" -channel A -threshold 50% +channel \
  -background '#FF00FF' -alpha remove -alpha off +dither -colors 16 -type Palette \
  "BMP3:$images/toolbar.bmp"

size=$(identify -format '%wx%h' "$images/toolbar.png")
[[ "$size" == $((32 * ${#sources[@]}))x32 ]] || { echo "the strip is $size" >&2; exit 1; }
colours=$(convert "$images/toolbar.bmp" -format '%k' info:)
(( colours <= 16 )) || { echo "the bitmap has $colours colours" >&2; exit 1; }
convert "$images/toolbar.bmp" -unique-colors txt:- | grep -qi '#FF00FF' ||
  { echo "the bitmap has no magenta" >&2; exit 1; }
echo "rendered $images/toolbar.png and $images/toolbar.bmp ($colours colours)"
