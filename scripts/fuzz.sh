#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build/fuzz, writes their seed inputs and runs them.
#   scripts/fuzz.sh                  every target, 60 seconds each
#   scripts/fuzz.sh tqm 600          one target for ten minutes
#   scripts/fuzz.sh all 20           every target for 20 seconds (what CI runs)
# Each target keeps its corpus in build/fuzz/corpus/<target>/ between runs. A crash, leak, timeout
# (over 2 s for one input), sanitizer report or broken invariant fails the run; its input is kept in
# build/fuzz/crashes/<target>/ beside a .sh file holding the command that reproduces it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
QTE_CONFIG=fuzz bash "$root/scripts/setup.sh"

which=${1:-all}
seconds=${2:-60}
build="$root/build/fuzz"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

targets=(pak_editor pak_game tqm snapshot wad3 rmf bsp mdl spr xfnt xraw fgd map_valve map_quake vmf obj
         clipboard config_game config_editor config_plugin mru)
if [ "$which" != all ]; then
  case " ${targets[*]} " in
    *" $which "*) targets=("$which") ;;
    *) echo "unknown fuzz target $which (${targets[*]})" >&2; exit 2 ;;
  esac
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQTE_FUZZ=ON \
  -DQTE_BUILD_TESTS=OFF -DQTE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target qte_fuzz_corpus "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

rm -rf "$build/seeds"
"$build/fuzz/qte_fuzz_corpus" "$build/seeds"

# The text formats' dictionaries.
dictionary() {
  case "$1" in
    fgd) echo fgd ;;
    map_valve | map_quake) echo map ;;
    vmf | obj | clipboard) echo "$1" ;;
    config_*) echo config ;;
  esac
}

failed=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  options=(-max_len=4194304 -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=2
           -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/")
  dict=$(dictionary "$target")
  if [ -n "$dict" ]; then options+=(-dict="$root/fuzz/dict/$dict.dict"); fi
  before=$(ls "$crashes")
  echo "== fuzz $target for $seconds s"
  status=0
  # The seeds are read; new inputs go to the corpus only.
  (cd "$crashes" && "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" "$build/seeds/$target") \
    >"$build/fuzz_$target.log" 2>&1 || status=$?
  grep -E '^(stat::|#[0-9]+ +DONE)' "$build/fuzz_$target.log" || true
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    tail -n 60 "$build/fuzz_$target.log"
    for artifact in "$crashes"/*; do
      case "$artifact" in *.sh) continue ;; esac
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
