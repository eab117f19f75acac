#!/usr/bin/env bash
# shards.sh TEST-BINARY [gtest options…]: runs every test of a gtest binary under AddressSanitizer
# and UndefinedBehaviorSanitizer in one process per job (CMAKE_BUILD_PARALLEL_LEVEL, every core
# without it), each with its share of the tests (gtest's own sharding, which deals the tests out in
# turn, so the heavy tests of one suite land in different shards). One process for the whole
# binary would leave every other core idle for the longest step of CI; a process per test would
# spend most of its time starting the instrumented program. Each shard's output is in
# TEST-BINARY.shard-N.log; a failing shard's log is printed, and the run fails.
set -euo pipefail
binary=$1; shift
shards=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
pids=()
for ((shard = 0; shard < shards; ++shard)); do
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$binary" --gtest_brief=1 "$@" >"$binary.shard-$shard.log" 2>&1 &
  pids+=($!)
done
failed=()
for shard in "${!pids[@]}"; do
  if wait "${pids[$shard]}"; then
    echo "shard $shard: $(grep -E '^\[  PASSED  \]' "$binary.shard-$shard.log" || echo 'passed')"
  else
    echo "shard $shard failed:"
    cat "$binary.shard-$shard.log"
    failed+=("$shard")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed shards: ${failed[*]}"
  exit 1
fi
