#!/usr/bin/env bash
# build.sh DIR [cmake options…]: configures and builds everything into DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
bash scripts/setup.sh
cmake -S . -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
