#!/usr/bin/env bash
# instructions.sh CASE [SIZE…]: counts, under callgrind, the instructions that one benchmark case of
# rwbench executes in its timed region only, at each size (10000 and 100000 when none is given),
# and prints them per item and the ratio of the last size's figure to the first's. An item is
# what the case says it processed (SetItemsProcessed), else its size argument. Instruction counts
# do not drift with the machine's load or its caches, so this ratio is how growth is judged: a
# path is linear when it stays within 1.2 (1.4 for a path that sorts).
# Settings: BUILD_DIR (build-rel, shared with scripts/bench.sh), JOBS (3, the build's
# parallelism), MIN_TIME (0.05: seconds per case under valgrind; the first run of one iteration
# usually takes longer), NO_BUILD=1 (use the rwbench already built), RWBENCH (another rwbench
# to count, such as a copy kept from before a change; nothing is built). The last line printed is
# "ratio: R" (or "ratio: -" when a size had no item), for scripts that collect it.
set -euo pipefail
cd "$(dirname "$0")/.."
case=${1:?usage: scripts/instructions.sh CASE [SIZE...]}
shift
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(10000 100000)
dir=${BUILD_DIR:-build-rel}
# A relative folder is the checkout's; the preloaded library must be named by its whole path.
case $dir in /*) ;; *) dir=$PWD/$dir ;; esac

bench=${RWBENCH:-$dir/rwbench}
if [ -z "${NO_BUILD:-}" ] && [ -z "${RWBENCH:-}" ]; then
  bash scripts/setup.sh
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  # -O2, not the default -O3: GCC 12 at -O3 warns falsely inside the standard library, and
  # warnings are errors.
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DRW_BENCHMARKS=ON "${launcher[@]}" >/dev/null
  cmake --build "$dir" -j "${JOBS:-3}" --target rwbench >/dev/null
fi
shim="$dir/MeasuredRegion.so"
if [ ! -f "$shim" ] || [ scripts/MeasuredRegion.cpp -nt "$shim" ]; then
  # Written elsewhere and moved in, so that several runs side by side never load a half-written one.
  tmp=$(mktemp "$dir/MeasuredRegion.XXXXXX")
  g++ -std=c++20 -O2 -shared -fPIC -o "$tmp" scripts/MeasuredRegion.cpp -lbenchmark -ldl || { rm -f "$tmp"; exit 1; }
  mv "$tmp" "$shim"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "$case"
first=""
last=""
for size in "${sizes[@]}"; do
  rm -f "$work"/*
  LD_PRELOAD="$shim" RW_REGION_ITERATIONS="$work/iterations" \
    valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
    --callgrind-out-file="$work/callgrind.out" \
    "$bench" --benchmark_filter="^${case}/${size}\$" --benchmark_min_time="${MIN_TIME:-0.05}" \
    --benchmark_out="$work/run.json" --benchmark_out_format=json >"$work/log" 2>&1 || {
    echo "rwbench failed under callgrind at size $size:" >&2
    tail -20 "$work/log" >&2
    exit 1
  }
  per_item=$(python3 - "$work" "$size" <<'EOF'
import json, re, sys
work, size = sys.argv[1], int(sys.argv[2])
try:
    iterations = int(open(f"{work}/iterations").read())
except FileNotFoundError:
    iterations = 0
if iterations == 0:
    sys.exit(f"no case ran at size {size}: check the name")
text = open(f"{work}/callgrind.out").read()
instructions = int(re.search(r"^totals: (\d+)", text, re.M).group(1))
to_s = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
runs = [r for r in json.load(open(f"{work}/run.json"))["benchmarks"] if r.get("run_type") == "iteration"]
run = runs[-1]
items = size
if "items_per_second" in run:
    items = run["items_per_second"] * run["cpu_time"] * to_s[run["time_unit"]]
per_item = instructions / iterations / items if items else float("nan")
print(f"{per_item:.6g}")
print(f"  size {size:>7}: {per_item:12.1f} instructions per item "
      f"({instructions} in {iterations} iteration(s) of {items:.0f} items)", file=sys.stderr)
EOF
  ) 2>"$work/line" || { cat "$work/line" >&2; exit 1; }
  cat "$work/line"
  [ -z "$first" ] && first=$per_item
  last=$per_item
done
python3 -c "import sys; a, b = float(sys.argv[1]), float(sys.argv[2]); print(f'ratio: {b / a:.2f}' if a > 0 else 'ratio: -')" "$first" "$last"
