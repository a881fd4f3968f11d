#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build/fuzz, writes their seed inputs and runs them, as many side by side as there are processors
# (QTE_FUZZ_JOBS to choose another number).
#   scripts/fuzz.sh                  every target, 60 seconds each
#   scripts/fuzz.sh tqm 600          one target for ten minutes
#   scripts/fuzz.sh all 20           every target for 20 seconds (what CI runs)
# Each target keeps its corpus in build/fuzz/corpus/<target>/ between runs. A crash, leak, timeout
# (over 2 s for one input), sanitizer report or broken invariant fails the run; its input is kept in
# build/fuzz/crashes/<target>/ beside a .sh file holding the command that reproduces it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/stages.sh"
stage "fuzz setup" env QTE_CONFIG=fuzz bash "$root/scripts/setup.sh"

which=${1:-all}
seconds=${2:-60}
build="$root/build/fuzz"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"

targets=(pak_editor pak_game tqm snapshot wad3 rmf bsp mdl spr xfnt xraw fgd map_valve map_quake vmf obj
         clipboard config_game config_editor config_plugin mru update_package)
if [ "$which" != all ]; then
  case " ${targets[*]} " in
    *" $which "*) targets=("$which") ;;
    *) echo "unknown fuzz target $which (${targets[*]})" >&2; exit 2 ;;
  esac
fi

build_targets() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQTE_FUZZ=ON \
    -DQTE_BUILD_TESTS=OFF -DQTE_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target qte_fuzz_corpus "${targets[@]/#/fuzz_}"
}
stage "fuzz build" build_targets

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

rm -rf "$build/seeds"
stage "fuzz seeds" "$build/fuzz/qte_fuzz_corpus" "$build/seeds"

# The text formats' dictionaries.
dictionary() {
  case "$1" in
    fgd) echo fgd ;;
    map_valve | map_quake) echo map ;;
    vmf | obj | clipboard) echo "$1" ;;
    config_*) echo config ;;
  esac
}

# One target's run; its status and log stay in the build folder for the summary below.
fuzz_one() {
  local target=$1
  local corpus="$build/corpus/$target" crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  local options=(-max_len=4194304 -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=2
                 -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/")
  local dict
  dict=$(dictionary "$target")
  if [ -n "$dict" ]; then options+=(-dict="$root/fuzz/dict/$dict.dict"); fi
  ls "$crashes" >"$build/fuzz_$target.before"
  local status=0
  # The seeds are read; new inputs go to the corpus only.
  (cd "$crashes" && "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" "$build/seeds/$target") \
    >"$build/fuzz_$target.log" 2>&1 || status=$?
  echo "$status" >"$build/fuzz_$target.status"
}

# The targets run side by side, as many at a time as there are processors, each for the same time.
run_targets() {
  local running=0
  for target in "${targets[@]}"; do
    if [ "$running" -ge "$parallel" ]; then
      wait -n || true
      running=$((running - 1))
    fi
    echo "== fuzz $target for $seconds s"
    fuzz_one "$target" &
    running=$((running + 1))
  done
  wait
}
parallel=${QTE_FUZZ_JOBS:-$(nproc)}
stage "fuzz runs" run_targets

failed=()
for target in "${targets[@]}"; do
  crashes="$build/crashes/$target"
  echo "== fuzz $target"
  grep -E '^(stat::|#[0-9]+ +DONE)' "$build/fuzz_$target.log" || true
  status=$(cat "$build/fuzz_$target.status" 2>/dev/null || echo 1)
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    tail -n 60 "$build/fuzz_$target.log"
    before=$(cat "$build/fuzz_$target.before")
    for artifact in "$crashes"/*; do
      case "$artifact" in *.sh) continue ;; esac
      [ -e "$artifact" ] || continue
      name=$(basename "$artifact")
      if ! grep -qxF "$name" <<<"$before"; then
        printf '#!/bin/sh\n# %s: found by scripts/fuzz.sh\nexec "%s" "%s"\n' "$target" \
          "$build/fuzz/fuzz_$target" "$artifact" >"$artifact.sh"
        echo "fuzz $target: input kept in $artifact; reproduce with: sh $artifact.sh"
      fi
    done
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: no findings in ${targets[*]}"
