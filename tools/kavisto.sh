#!/usr/bin/env bash
# Sets up a Debian machine for Kavisto, builds it in Release and then either
# starts it (run) or runs the whole test suite (test). Safe to run again:
# only missing packages are installed and the build is incremental.
set -euo pipefail

mode=${1:-run}
case "$mode" in
  run|test|build) ;;
  *) echo "usage: $0 [run|test|build]" >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."

packages=(
  gcc g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-pdf-dev qt6-qpa-plugins libgl-dev
  libssl-dev openssl libbenchmark-dev libqt6sql6-sqlite
  fonts-dejavu-core qt6-translations-l10n poppler-utils
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

case "$mode" in
  run) exec ./build/src/kavisto ;;
  test) QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)" ;;
  build) ;;
esac
