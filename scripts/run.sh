#!/usr/bin/env bash
# Builds the editor (release with debug information, in build/release) and starts it.
# Arguments are passed to the editor (for example maps to open).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

build="$root/build/release"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQTE_BUILD_TESTS=OFF -DQTE_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$(nproc)"

exec "$build/bin/qte" "$@"
