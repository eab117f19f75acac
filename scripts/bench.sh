#!/usr/bin/env bash
# bench.sh [--no-instructions] [filter]: builds the benchmarks in Release, runs them at 1k, 10k and
# 100k and prints one table: time per size, the growth from 1k to 10k and from 10k to 100k (above
# 11 marked), each XML path's share of its pugixml floor (the floor's time over the path's: 100 %
# is as fast as pugixml), and, for every case with a size, the growth of its instructions per item
# between its two largest sizes as scripts/instructions.sh counts them (above 1.2 marked); that
# column takes callgrind runs, JOBS of them at a time, and --no-instructions leaves it out.
# Settings: BUILD_DIR (build-rel), JOBS (3), MIN_TIME (0.5 seconds per case), REPS (3 repetitions
# of each case, in random order across all cases; the table takes the median).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build-rel}
instructions=1
if [ "${1:-}" = "--no-instructions" ]; then
  instructions=0
  shift
fi
filter=${1:-.}
bash scripts/setup.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# -O2, not the default -O3: GCC 12 at -O3 warns falsely inside the standard library, and
# warnings are errors.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DRW_BENCHMARKS=ON "${launcher[@]}" >/dev/null
cmake --build "$dir" -j "${JOBS:-3}" --target rwbench >/dev/null
# One process for all, as a long-running host would be: a benchmark run alone in a fresh process
# pays the first touch of every page its heap takes, which on a virtual machine can outweigh the
# work.
out="$dir/bench.json"
# The machine's speed drifts from minute to minute: repetitions spread over the whole run in random
# order, and their medians, let a path and its floor, or one size and the next, be compared as if
# measured side by side.
"$dir/rwbench" --benchmark_filter="$filter" --benchmark_min_time="${MIN_TIME:-0.5}" \
    --benchmark_repetitions="${REPS:-3}" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>"$dir/bench.log"
ratios="$dir/instructions.txt"
: >"$ratios"
if [ "$instructions" = 1 ]; then
  # One line per case: its name and its two largest sizes; each line's ratio as "name ratio".
  python3 scripts/bench_table.py --sized-cases "$out" |
    BUILD_DIR="$dir" NO_BUILD=1 xargs -n 3 -P "${JOBS:-3}" bash -c \
      'bash scripts/instructions.sh "$0" "$1" "$2" 2>&1 | sed -n "s/^ratio: /$0 /p"' >>"$ratios"
fi
python3 scripts/bench_table.py "$out" --instructions "$ratios"
