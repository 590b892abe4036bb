#!/usr/bin/env bash
# Installs the Debian packages Tallyscope needs, when they are missing, and the packages named
# on its command line: with --run only what building and running the two programs need
# (scripts/run.sh), else also what the tests, benchmarks, fuzz targets, screenshots and the
# package check need (scripts/test.sh).
# Runs apt-get as root, or through sudo.
#   scripts/install-deps.sh [--run] [more packages...]
set -euo pipefail

# Building and running tallyscope and tallyscope-cli. Qt Charts needs the OpenGL module's
# development files, which its Debian package does not bring itself.
run_packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools
  qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  libpng-dev zlib1g-dev
)
# The rest of scripts/test.sh: clang and its runtime build the fuzz targets; xvfb and the X
# tools run the real-window test and the screenshot; locales-all gives the tests their
# locales, time measures the benchmarks; trustedqsl gives LoTW's profile TQSL's configuration
# (/usr/share/TrustedQSL/config.xml); the last two lines check the Debian package.
test_packages=(
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick
  locales-all time trustedqsl
  dpkg-dev file desktop-file-utils libxml2-utils appstream shared-mime-info libglib2.0-bin
  groff-base
)
packages=("${run_packages[@]}")
if [[ ${1:-} == --run ]]; then
  shift
else
  packages+=("${test_packages[@]}")
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing ${#missing[@]} packages: ${missing[*]}"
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
