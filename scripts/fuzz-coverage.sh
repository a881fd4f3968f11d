#!/usr/bin/env bash
# Line coverage of each fuzz target's reader over the inputs the fuzzing kept: the targets are built
# again with clang's source-based coverage in build/fuzz-coverage, each runs once over its kept corpus
# (build/fuzz/corpus/<target>, left by scripts/fuzz.sh) and its seeds, and llvm-cov reports the lines of
# the reader's own sources that ran.
#   scripts/fuzz-coverage.sh              every target
#   scripts/fuzz-coverage.sh mdl bsp      those targets
# QTE_JOBS sets the build's parallel jobs (default: every core). The figures go to standard output and
# build/fuzz-coverage/coverage.txt; per-file reports to build/fuzz-coverage/report/<target>.txt.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
QTE_CONFIG=fuzz bash "$root/scripts/setup.sh"

build="$root/build/fuzz-coverage"
kept="$root/build/fuzz/corpus"
jobs=${QTE_JOBS:-$(nproc)}
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

# The sources that read each target's input, and the plug-in it loads them through, if any.
declare -A readers plugins
readers[pak_editor]="core/PakArcFileProvider.cpp"
readers[pak_game]="plugins/Pavrel/PakFile.cpp"
readers[tqm]="persistence/TqmSerializer.cpp persistence/SerializeHelperLoad.cpp persistence/TqmImage.cpp"
readers[snapshot]="persistence/DocumentSnapshot.cpp"
readers[wad3]="plugins/Ruvick/Wad3Directory.cpp plugins/Ruvick/Wad3Textures.cpp plugins/Ruvick/Miptex.cpp"
readers[rmf]="plugins/Sarvin/RmfReader.cpp plugins/Sarvin/RmfObjects.cpp plugins/Sarvin/RmfWorld.cpp
              plugins/Sarvin/RmfConverters.cpp"
plugins[rmf]=Sarvin
readers[bsp]="plugins/Pavrel/HL1Bsp.cpp plugins/Pavrel/HL1BspLumps.cpp plugins/Pavrel/HL1BspSurfaces.cpp
              plugins/Pavrel/HL1BspTextures.cpp plugins/Pavrel/LightDataLoader.cpp"
readers[mdl]="plugins/Pavrel/StudioFile.cpp plugins/Pavrel/StudioModel.cpp plugins/Pavrel/StudioAnimation.cpp
              plugins/Pavrel/StudioMath.cpp"
readers[spr]="plugins/Pavrel/HL1SpriteModel.cpp"
readers[xfnt]="brgui/UIXFont.cpp"
readers[xraw]="pictavo/PictureDecoder.cpp"
readers[fgd]="document/FGDLoader.cpp engine/Tokenizer.cpp"
readers[map_valve]="plugins/Dostrel/HlMapReader.cpp"
plugins[map_valve]=Dostrel
readers[map_quake]="plugins/Morvi/QuakeMapReader.cpp plugins/Morvi/QuakeTexture.cpp"
plugins[map_quake]=Morvi
readers[vmf]="plugins/Kelbor/VmfBlocks.cpp plugins/Kelbor/VmfSide.cpp"
plugins[vmf]=Kelbor
readers[obj]="plugins/Tessik/ObjImport.cpp plugins/Tessik/ObjMesh.cpp"
plugins[obj]=Tessik
readers[clipboard]="persistence/ClipboardProxy.cpp"
readers[config_game]="document/GameConfig.cpp"
readers[config_editor]="core/EditorOptions.cpp core/HotkeyFile.cpp"
readers[config_plugin]="plugin_host/PluginConfigFile.cpp"
readers[mru]="persistence/RecentFiles.cpp"

targets=(pak_editor pak_game tqm snapshot wad3 rmf bsp mdl spr xfnt xraw fgd map_valve map_quake vmf obj
         clipboard config_game config_editor config_plugin mru)
if [ $# -gt 0 ]; then
  for target in "$@"; do
    if [ -z "${readers[$target]:-}" ]; then
      echo "unknown fuzz target $target (${targets[*]})" >&2
      exit 2
    fi
  done
  targets=("$@")
fi

coverage=(-fprofile-instr-generate -fcoverage-mapping)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQTE_FUZZ=ON \
  -DQTE_BUILD_TESTS=OFF -DQTE_BUILD_BENCHMARKS=OFF -DCMAKE_C_FLAGS="${coverage[*]}" \
  -DCMAKE_CXX_FLAGS="${coverage[*]}" -DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate \
  -DCMAKE_SHARED_LINKER_FLAGS=-fprofile-instr-generate >/dev/null
cmake --build "$build" -j "$jobs" --target qte_fuzz_corpus "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=0"
export UBSAN_OPTIONS="print_stacktrace=1"
rm -rf "$build/seeds" "$build/profiles" "$build/report"
mkdir -p "$build/profiles" "$build/report"
# The seed writer is instrumented too: its profile is kept out of the way.
LLVM_PROFILE_FILE="$build/profiles/seed-writer.profraw" "$build/fuzz/qte_fuzz_corpus" "$build/seeds" >/dev/null

summary="$build/coverage.txt"
printf '%-14s %8s %8s %7s  %s\n' target inputs lines covered reader >"$summary"
for target in "${targets[@]}"; do
  corpus=("$build/seeds/$target")
  if [ -d "$kept/$target" ]; then corpus+=("$kept/$target"); fi
  inputs=$(find "${corpus[@]}" -type f | wc -l)
  # %m: the program and each plug-in it loads write profiles of their own.
  (cd "$build/profiles" && LLVM_PROFILE_FILE="$build/profiles/$target-%p-%m.profraw" \
    "$build/fuzz/fuzz_$target" -runs=0 -timeout=10 -rss_limit_mb=2048 "${corpus[@]}") \
    >"$build/report/$target.run.log" 2>&1 || echo "fuzz-coverage: $target stopped early, see $build/report/$target.run.log" >&2
  llvm-profdata merge -sparse "$build/profiles/$target"-*.profraw -o "$build/profiles/$target.profdata"
  objects=("$build/fuzz/fuzz_$target")
  if [ -n "${plugins[$target]:-}" ]; then objects+=(-object "$build/bin/plugins/${plugins[$target]}.so"); fi
  llvm-cov report "${objects[@]}" -instr-profile="$build/profiles/$target.profdata" >"$build/report/$target.txt"
  # The rows of the reader's sources (named relative to the source folder, as the compiler saw them):
  # lines are the 8th column, missed lines the 9th.
  read -r lines missed < <(awk -v files="${readers[$target]}" '
    BEGIN { n = split(files, list, /[ \n]+/); for (i = 1; i <= n; ++i) wanted[list[i]] = 1 }
    { name = $1; sub(/^(\.\.\/)+/, "", name) }
    name in wanted { lines += $8; missed += $9 }
    END { print lines + 0, missed + 0 }' "$build/report/$target.txt")
  percent=$(awk -v l="$lines" -v m="$missed" 'BEGIN { printf "%.1f%%", l ? 100 * (l - m) / l : 0 }')
  printf '%-14s %8s %8s %7s  %s\n' "$target" "$inputs" "$lines" "$percent" "$(echo ${readers[$target]})" \
    >>"$summary"
done
cat "$summary"
