#!/usr/bin/env bash
# fuzz.sh [SECONDS [TARGET…]]: builds the fuzz targets with clang into build-fuzz and runs each
# for SECONDS (default 45) over its corpus in tests/fuzz/corpus. New inputs go to a scratch
# folder; a crash, leak or broken property leaves its input in build-fuzz/artifacts and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-45}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(XMLDOM AttributeText NumberText ServerStore DocumentLoad Picture SectionXML SortXML GroupXML FieldAllocation LayoutXML)
bash scripts/setup.sh
cmake -S . -B build-fuzz -DRW_FUZZ=ON -DRW_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz --target rwfuzz -j "$(nproc)"
mkdir -p build-fuzz/artifacts
failed=0
for target in "${targets[@]}"; do
  scratch=$(mktemp -d)
  echo "fuzzing ${target} for ${seconds} s"
  if ! ASAN_OPTIONS=detect_leaks=1 "build-fuzz/tests/fuzz/${target}Fuzz" -max_total_time="$seconds" \
      -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/${target}-" \
      "$scratch" "tests/fuzz/corpus/${target}" >"build-fuzz/${target}.log" 2>&1; then
    echo "${target} failed:"
    tail -40 "build-fuzz/${target}.log"
    failed=1
  fi
  grep -E "^stat::number_of_executed_units" "build-fuzz/${target}.log" || true
  rm -rf "$scratch"
done
exit $failed
