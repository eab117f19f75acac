#!/usr/bin/env bash
# test.sh [cmake options…]: installs what is missing, builds (with the options given, if any),
# and runs every test. CMAKE_BUILD_PARALLEL_LEVEL sets how many jobs build and how many tests run
# at once (every core without it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build "$@"
ctest --test-dir build --output-on-failure -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
