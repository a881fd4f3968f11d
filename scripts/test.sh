#!/usr/bin/env bash
# Builds the editor and every test with AddressSanitizer and UndefinedBehaviorSanitizer, then runs
# the tests under one virtual X display.
#   scripts/test.sh            sanitizer build in build/asan, all tests and a one-pass run of every
#                              benchmark (so they keep compiling and running)
#   scripts/test.sh -R Regex   only the tests whose names match
#   QTE_TEST_SHUFFLE_SEED=N scripts/test.sh -R Regex
#                              the groups that run their cases shuffled (ui_tests, views_panel_tests) in
#                              the order of the seed a failed run printed
#   QTE_CONFIG=tsan scripts/test.sh -R Regex
#                              ThreadSanitizer in build/tsan: builds only the test executables that
#                              hold a matching test, and of those only the files that do
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/stages.sh"
stage "setup" bash "$root/scripts/setup.sh"

config=${QTE_CONFIG:-asan}
# The -R expression, which the ThreadSanitizer build also uses to choose what it compiles.
selection=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[$i]}" = -R ] && [ $((i + 1)) -lt ${#args[@]} ]; then selection=${args[$((i + 1))]}; fi
done
case "$config" in
  asan) flags=(-DQTE_SANITIZE=ON -DQTE_BUILD_BENCHMARKS=ON -DQTE_TEST_SELECTION=) ;;
  tsan) flags=(-DQTE_TSAN=ON -DQTE_BUILD_BENCHMARKS=OFF "-DQTE_TEST_SELECTION=$selection") ;;
  debug) flags=(-DQTE_BUILD_BENCHMARKS=ON -DQTE_TEST_SELECTION=) ;;
  *) echo "unknown QTE_CONFIG=$config (asan, tsan, debug)" >&2; exit 2 ;;
esac

build="$root/build/$config"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
# Precompiled headers: the compiler cache may reuse objects built with them.
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
jobs=$(nproc)

# The sanitizer builds use clang: with its precompiled headers it compiles this tree in about 40 % less
# processor time than g++, and its runtimes are the fuzz build's. The debug build keeps the system's g++.
case "$config" in
  asan | tsan) flags+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
esac

build_tree() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${flags[@]}" >/dev/null
  if [ -s "$build/selected-test-targets.txt" ]; then
    mapfile -t targets <"$build/selected-test-targets.txt"
    cmake --build "$build" -j "$jobs" --target "${targets[@]}"
  else
    cmake --build "$build" -j "$jobs"
  fi
}
stage "build $config" build_tree

# intercept_tls_get_addr=0: the runtime's record of dynamically loaded modules' thread-local blocks
# (llvmpipe's LLVM) can hold a garbage block that crashes the leak checker's thread scan at exit on
# some runs; static thread-local storage and every heap block are still checked.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0:suppressions=$root/tests/asan.supp"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="second_deadlock_stack=1:suppressions=$root/tests/tsan.supp"
export SDL_AUDIODRIVER=dummy
# No session bus: opening the sound device asks D-Bus for one, and without an address libdbus forks a
# launcher. A fork taken while another thread holds the sanitizer's allocator lock leaves the child
# stuck before it can run the launcher, and the editor waiting for it for good. An address that names
# no bus makes the question fail at once instead.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$build/no-session-bus"
# One llvmpipe rasterizer thread per GL context: the tests draw small views, and a thread per processor
# in every one of the many test processes costs a fifth of a GL suite's processor time for the same
# pixels.
export LP_NUM_THREADS=1

# Test processes side by side: half as many as there are processors, at least two (QTE_TEST_JOBS to
# choose another number). The tests spend a third of their time in the kernel, mostly on page faults
# of the sanitizers' fresh memory, and those do not scale: on an 8-processor machine the whole suite
# took 388 s with eight at a time (2,855 processor-s) and 282 s with four (1,208). Compiling scales,
# so the builds keep one job per processor.
test_jobs=${QTE_TEST_JOBS:-$((jobs / 2 > 2 ? jobs / 2 : (jobs < 2 ? jobs : 2)))}
# Runs of the whole editor: one at a time per two test processes (see tests/CMakeLists.txt).
whole_editor_runs=$((test_jobs / 2 > 0 ? test_jobs / 2 : 1))
cat >"$build/test-resources.json" <<END
{"version": {"major": 1, "minor": 0},
 "local": [{"whole_editor": [{"id": "runs", "slots": $whole_editor_runs}]}]}
END

cd "$build"
# -noreset: an X server whose last client leaves resets and refuses connections meanwhile, and with
# many test processes connecting and leaving one of them could start just then and fail.
stage "tests $config" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --output-on-failure -j "$test_jobs" --timeout 600 --resource-spec-file "$build/test-resources.json" "$@"
