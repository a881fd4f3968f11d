#!/usr/bin/env bash
# Builds the sequence runner under AddressSanitizer and UndefinedBehaviorSanitizer (build/asan) and runs
# random sequences of the editor's commands on maps in the main window, offscreen, checking after every
# command that marks, undo, redo, saves, cut, copy and paste keep the map exact.
#   scripts/sequences.sh 120          sequences for 120 seconds (what CI runs)
#   scripts/sequences.sh 0 500        500 seeds, however long they take
#   QTE_SEQUENCE_SEED=1234 scripts/sequences.sh 0 1
#                                     the sequence of one seed again (the run prints its first seed)
#   QTE_SEQUENCE_SKIP=hollow,carve,undo-all scripts/sequences.sh 3600
#                                     commands and finding kinds left out, to search past known ones
#   QTE_SEQUENCE_JOBS=2               runs side by side, each on seeds of its own (default 1)
#   QTE_SEQUENCE_REPLAY="0 select 3; hollow 2" scripts/sequences.sh
#                                     one sequence from the small (0) or the real-shaped (1) start map
# A finding (kinds: mark, question, undo, redo, unrecorded, undo-all, redo-all, flat, unsaved, save, reopen,
# saveas, export, cut-paste, paste-keys, key, keys, mapprops, blocked, browser, history, slow, hang) is printed
# with its seed, shrunk to the shortest sequence that still shows it (within a quarter of the run's time, the
# search then going on), as a row to paste into the table of tests/sequences/EditingSequencesTest.cpp.
# A crash or sanitizer report prints the sequence that ran and is shrunk here, by dropping steps while the
# runner still fails.
# "browser": a texture tapped twice in the textures browser did not become the map's current texture.
# "history": a Ctrl+Z or Ctrl+Y did not move exactly one entry of the history list across its separator,
# or a click on an entry did not reach it.
# "slow": a command's own work, without the runner's checks, took over a second of processor time (14 s
# in this sanitized Debug build, which runs the editor 14 times slower than a Release one) or ten times
# that on the clock; the search's finding only, never the table's. "hang": a command, or the runner's checks after it, still running at that bound on
# the clock, as are making the start maps, closing the last sequence's maps and opening the start map; the
# runner prints a "HANG:" line naming the step and ends, and the sequence up to that step is shrunk as a
# crash is. A crash or hang after an earlier finding is reported and shrunk too. The run fails
# on any finding. Every sequence, the shrinker's and a replay's too, starts with the windows the last one
# left open closed. The run ends naming the slowest command (of the search's sequences, not the shrinker's)
# and how many sequences ended with a history of entries checked whole, and with how often each command
# acted: an edit that left the map as it was, or a command that found nothing to act on, a button refused or
# a window in the way, did not.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/stages.sh"
stage "sequences setup" bash "$root/scripts/setup.sh"

seconds=${1:-120}
seeds=${2:-}
build="$root/build/asan"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"

build_runner() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQTE_SANITIZE=ON -DQTE_BUILD_BENCHMARKS=ON \
    -DQTE_TEST_SELECTION= -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$build" -j "$(nproc)" --target sequences_tests
}
stage "sequences build" build_runner

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0:suppressions=$root/tests/asan.supp"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy
export DBUS_SESSION_BUS_ADDRESS="unix:path=$build/no-session-bus"
export LP_NUM_THREADS=1
export QT_QPA_PLATFORM=offscreen
runner="$build/tests/sequences_tests"
filter=--gtest_filter=EditingSequenceSearch.*
logs="$build/sequences"
mkdir -p "$logs"

# One sequence replayed; status 0 when it keeps every invariant and ends cleanly.
replay() {
  (cd "$build/tests" && QTE_SEQUENCE_REPLAY="$1" "$runner" "$filter") >"$logs/replay.log" 2>&1
}

# Whether the runner's log ends without gtest's last lines: a crash, a sanitizer report or a hang (the
# runner's "HANG:" line) ended the process, whatever it found before.
ended_early() {
  ! grep -qE '^\[==========\] .* ran\.' "$1"
}

# A sequence that crashed the runner, its steps dropped one at a time while the runner still ends early
# (a finding of the runner's own that ends cleanly does not count).
shrink_crash() {
  local start=$1 steps=$2
  IFS=';' read -ra list <<<"$steps"
  local i=0
  while [ "$i" -lt "${#list[@]}" ]; do
    local candidate=("${list[@]:0:$i}" "${list[@]:$((i + 1))}")
    local text
    text=$(IFS=';'; echo "${candidate[*]}")
    if ! replay "$start $text" && ended_early "$logs/replay.log"; then
      list=("${candidate[@]}")
    else
      i=$((i + 1))
    fi
  done
  (IFS=';'; echo "${list[*]}")
}

# The sequence a log's runner was running when it ended early: the one its "HANG:" line names, cut after
# the step that hung, else the last one it began.
last_sequence() {
  local hang
  hang=$(grep -m 1 '^HANG: ' "$1" || true)
  if [[ "$hang" =~ step\ ([0-9]+)\ .*QTE_SEQUENCE_REPLAY=\"([01])\ (.*)\" ]]; then
    local steps
    IFS=';' read -ra steps <<<"${BASH_REMATCH[3]}"
    echo "${BASH_REMATCH[2]} $(IFS=';'; echo "${steps[*]:0:${BASH_REMATCH[1]}}")"
  elif [[ "$hang" =~ QTE_SEQUENCE_REPLAY=\"(.*)\" ]]; then
    echo "${BASH_REMATCH[1]}"
  else
    local last
    last=$(grep '^sequence seed' "$1" | tail -n 1)
    [ -n "$last" ] && echo "${last#*: }"
  fi
}

jobs=${QTE_SEQUENCE_JOBS:-1}
first=${QTE_SEQUENCE_SEED:-$(date +%s)}
run_search() {
  local job
  for ((job = 0; job < jobs; job++)); do
    (
      status=0
      cd "$build/tests" &&
        QTE_SEQUENCE_SECONDS="$seconds" QTE_SEQUENCE_SEEDS="$seeds" QTE_SEQUENCE_SEED=$((first + job * 1000000)) \
          "$runner" "$filter" >"$logs/job$job.log" 2>&1 || status=$?
      echo "$status" >"$logs/job$job.status"
    ) &
  done
  wait
}
if [ -n "${QTE_SEQUENCE_REPLAY:-}" ]; then
  status=0
  replay "$QTE_SEQUENCE_REPLAY" || status=$?
  cat "$logs/replay.log"
  exit "$status"
fi
# Zero seconds with a number of seeds: the seeds alone bound the run.
if [ "$seconds" = 0 ]; then seconds=; fi
stage "sequences run" run_search

failed=0
for ((job = 0; job < jobs; job++)); do
  log="$logs/job$job.log"
  status=$(cat "$logs/job$job.status")
  grep -E '^(sequences:|FINDING|HANG|  )' "$log" || true
  if [ "$status" -ne 0 ]; then
    failed=1
    if ended_early "$log"; then
      # The runner ended without reporting, after its findings if any: what it ran last crashed or hung.
      body=$(last_sequence "$log")
      tail -n 60 "$log"
      echo "sequences: the runner ended early during: $body"
      if [ -n "$body" ]; then
        start=${body%% *}
        shrunk=$(shrink_crash "$start" "${body#* }")
        echo "sequences: shrunk to QTE_SEQUENCE_REPLAY=\"$start $shrunk\""
      fi
    fi
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "sequences: findings (logs in $logs)" >&2
  exit 1
fi
echo "sequences: no findings"
