#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo host.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build
./build/rwdemo "$@"
