#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tallyscope need, when they
# are missing, and the packages named on its command line. clang and its runtime build the
# fuzz targets that scripts/test.sh runs. Qt Charts needs the OpenGL module's development files,
# which its Debian package does not bring itself.
# Runs apt-get as root, or through sudo.
#   scripts/install-deps.sh [more packages...]
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools
  qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick
  locales-all time
  dpkg-dev file desktop-file-utils libxml2-utils appstream shared-mime-info libglib2.0-bin
  groff-base
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
