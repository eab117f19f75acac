#!/usr/bin/env bash
# test.sh [cmake options…]: installs what is missing, builds (with the options given, if any),
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build "$@"
ctest --test-dir build --output-on-failure -j "$(nproc)"
