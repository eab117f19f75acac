#!/usr/bin/env bash
# Installs what is missing, builds the demo host alone (not the tests or the benchmarks: that is
# scripts/test.sh's work) and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build >/dev/null
# Every core, unless CMAKE_BUILD_PARALLEL_LEVEL says how many jobs (a shared machine).
cmake --build build -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target rwdemo
./build/rwdemo "$@"
