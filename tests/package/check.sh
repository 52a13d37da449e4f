#!/usr/bin/env bash
# check.sh BUILD SOURCE HEADLESS: installs the build into a fresh prefix, builds examples/ against
# it alone, and runs the example from another folder: its CSV is the headless runner's.
set -euo pipefail
build=$1
source=$2
headless=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$source/examples" -B "$work/example" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/example" >/dev/null
# The interface's earlier target name still resolves: configuring alone fails on a target it does not know.
mkdir "$work/old-name"
printf '%s\n' 'cmake_minimum_required(VERSION 3.25)' 'project(OldName LANGUAGES CXX)' 'find_package(Minebots REQUIRED)' \
  "add_executable(evolve \"$source/examples/evolve.cpp\")" 'target_link_libraries(evolve PRIVATE minebots::core)' \
  >"$work/old-name/CMakeLists.txt"
cmake -S "$work/old-name" -B "$work/old-name/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
(cd "$work" && "$work/example/evolve") >"$work/example.csv"
"$headless" --seed 1 --generations 5 >"$work/headless.csv"
cmp "$work/example.csv" "$work/headless.csv"
echo "the example built on the installed package prints the runner's $(wc -l <"$work/example.csv") lines"
