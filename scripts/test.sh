#!/usr/bin/env bash
# Builds the editor and every test with AddressSanitizer and UndefinedBehaviorSanitizer, then runs
# the tests under one virtual X display.
#   scripts/test.sh            sanitizer build in build/asan, all tests
#   scripts/test.sh -R Regex   only the tests whose names match
#   QTE_CONFIG=tsan scripts/test.sh   the same with ThreadSanitizer, in build/tsan
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

config=${QTE_CONFIG:-asan}
case "$config" in
  asan) flags=(-DQTE_SANITIZE=ON) ;;
  tsan) flags=(-DQTE_TSAN=ON) ;;
  debug) flags=() ;;
  *) echo "unknown QTE_CONFIG=$config (asan, tsan, debug)" >&2; exit 2 ;;
esac

build="$root/build/$config"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
jobs=$(nproc)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${flags[@]}"
cmake --build "$build" -j "$jobs"

# intercept_tls_get_addr=0: the runtime's record of dynamically loaded modules' thread-local blocks
# (llvmpipe's LLVM) can hold a garbage block that crashes the leak checker's thread scan at exit on
# some runs; static thread-local storage and every heap block are still checked.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0:suppressions=$root/tests/asan.supp"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="second_deadlock_stack=1"
export SDL_AUDIODRIVER=dummy

cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure -j "$jobs" --timeout 600 "$@"
