#!/usr/bin/env bash
# check.sh HEADLESS SOURCE_DIR: a checkpoint of the runner restores to the same engine with
# libstdc++ and with libc++, and both take the same words from an engine and from derived streams. Skipped (77) without libc++.
set -euo pipefail
headless=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! echo '#include <random>' | clang++ -std=c++20 -stdlib=libc++ -x c++ -fsyntax-only - 2>/dev/null; then
  echo "libc++ is not installed: skipped"
  exit 77
fi
files=("$source/tests/cross_library/engine_words.cpp" "$source/src/io/checkpoint/engine_state.cpp"
  "$source/src/core/foundation/random.cpp")
g++ -std=c++20 -I"$source/src" -I"$source/include" "${files[@]}" -o "$work/libstdcxx"
clang++ -std=c++20 -stdlib=libc++ -I"$source/src" -I"$source/include" "${files[@]}" -o "$work/libcxx"
"$headless" --seed 5 --generations 2 --checkpoint "$work/run.json" --csv /dev/null
# The runner writes each word of "random" on a line of its own.
sed -n '/"random": \[/,/\]/p' "$work/run.json" | grep -o '[0-9]\+' >"$work/words.txt"
[ "$(wc -l <"$work/words.txt")" -eq 312 ]
"$work/libstdcxx" <"$work/words.txt" >"$work/libstdcxx.txt"
"$work/libcxx" <"$work/words.txt" >"$work/libcxx.txt"
cmp "$work/libstdcxx.txt" "$work/libcxx.txt"
echo "same engine with libstdc++ and libc++ ($(wc -l <"$work/libcxx.txt") words compared)"
