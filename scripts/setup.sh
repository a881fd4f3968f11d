#!/usr/bin/env bash
# Installs every Debian package the build, the editor, the tests and the fuzz targets need.
# Does nothing when they are all present; safe to run again.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config ccache
  # libraries
  qt6-base-dev libqt6opengl6-dev libegl-dev libgl-dev libglu1-mesa-dev freeglut3-dev
  liblua5.1-0-dev zlib1g-dev libstb-dev libcurl4-openssl-dev libsdl2-dev libsdl2-mixer-dev
  libx11-dev libxtst-dev libxcb1-dev fonts-dejavu-core
  # Qt's SVG image format, which draws the program's pictures, and Qt's own texts in Russian
  libqt6svg6 qt6-translations-l10n
  # tests and benchmarks; OpenSSL makes the certificates of the tests' own https server
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri libegl-mesa0 libssl-dev
  # the window manager of the driven editor's X display, as on a user's desktop
  openbox
  # a General MIDI SoundFont, through which the mixer renders the about window's tune
  timgm6mb-soundfont
  # the sanitizer and fuzz builds: clang, its libFuzzer and sanitizer runtimes, and the symbolizer
  # that puts names and lines into their reports
  clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
