#!/usr/bin/env bash
# The math compiled to WebAssembly (clang's wasm32 with simd128, run by Node) gives the bits it
# gives here: check.sh SOURCE_DIR REFERENCE_VALUES. Skipped (77) without clang, wasm-ld or node.
set -euo pipefail
source_dir=$1
reference_values=$2
for tool in clang++ wasm-ld node; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool here"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Freestanding: the math needs only the fixed-width integers, which clang's own stdint.h gives.
mkdir "$work/include"
printf '#pragma once\n#include <stdint.h>\n' >"$work/include/cstdint"
clang++ --target=wasm32 -msimd128 -O2 -std=c++20 -ffp-contract=off -ffreestanding -nostdlib -Wall -Wextra -Werror \
  -I"$work/include" -I"$source_dir/src" -Wl,--no-entry -Wl,--export=Buffer -Wl,--export=Run -Wl,--initial-memory=268435456 \
  "$source_dir/tests/wasm/lanes.cpp" -o "$work/lanes.wasm"
"$reference_values" "$work"
node "$source_dir/tests/wasm/compare.mjs" "$work"
