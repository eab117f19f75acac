#!/usr/bin/env bash
# build.sh DIR [cmake options…]: configures and builds everything into DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
bash scripts/setup.sh
cmake -S . -B "$dir" "$@" >/dev/null
# Every core, unless CMAKE_BUILD_PARALLEL_LEVEL says how many jobs (a shared machine).
cmake --build "$dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
