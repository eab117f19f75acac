#!/usr/bin/env bash
# fuzz.sh [SECONDS [TARGET…]]: builds the fuzz targets with clang into build-fuzz and runs each
# for SECONDS (default 45) over its corpus in tests/fuzz/corpus. New inputs go to a scratch
# folder; a crash, leak or broken property leaves its input in build-fuzz/artifacts and fails.
# Each libFuzzer process uses one core, so the targets run side by side, one per core (FUZZ_JOBS
# overrides); every target still gets its whole SECONDS. Each target's log is build-fuzz/NAME.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-45}
shift || true
targets=("$@")
jobs=${FUZZ_JOBS:-$(nproc)}
# By default every target the fuzz build knows, so the list lives in one place.
[ ${#targets[@]} -eq 0 ] && mapfile -t targets < <(
  sed -n '/set(RW_FUZZ_TARGETS/,/)/p' tests/fuzz/CMakeLists.txt | tr ' ()' '\n\n\n' |
    sed -n 's/^\([A-Za-z]*\)Fuzz$/\1/p')
bash scripts/setup.sh
# Line tables only: a crash's stack trace still names files and lines, at a fraction of the
# compile time of full debug information.
cmake -S . -B build-fuzz -DRW_FUZZ=ON -DRW_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz --target rwfuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
mkdir -p build-fuzz/artifacts

# Runs one target into its log; answers libFuzzer's status.
fuzz_one() {
  local target=$1 scratch status=0
  scratch=$(mktemp -d)
  ASAN_OPTIONS=detect_leaks=1 "build-fuzz/tests/fuzz/${target}Fuzz" -max_total_time="$seconds" \
    -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/${target}-" \
    "$scratch" "tests/fuzz/corpus/${target}" >"build-fuzz/${target}.log" 2>&1 || status=$?
  rm -rf "$scratch"
  return "$status"
}

# Says how a finished target went: its executions, or the tail of its log when it failed.
report() {
  local target=$1 status=$2
  if [ "$status" -ne 0 ]; then
    echo "${target} failed (status ${status}):"
    tail -40 "build-fuzz/${target}.log"
    failed+=("$target")
  fi
  echo "${target}: $(grep -E "^stat::number_of_executed_units" "build-fuzz/${target}.log" || echo "no stats")"
}

declare -A running=()  # pid → target
failed=()
# Waits for any one running target and reports it.
reap_one() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  report "${running[$pid]}" "$status"
  unset "running[$pid]"
}

echo "fuzzing ${#targets[@]} targets for ${seconds} s each, ${jobs} at a time"
for target in "${targets[@]}"; do
  while [ ${#running[@]} -ge "$jobs" ]; do reap_one; done
  fuzz_one "$target" &
  running[$!]=$target
done
while [ ${#running[@]} -gt 0 ]; do reap_one; done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]} (inputs in build-fuzz/artifacts)"
  exit 1
fi
