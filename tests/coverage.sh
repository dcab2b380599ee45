#!/usr/bin/env bash
# Builds with gcov instrumentation in a folder of its own, runs the whole test
# suite (ctest and the lifecycle script), and prints line and branch coverage
# per source file of the package.
#   COVERAGE_BUILD  build folder (default build-coverage)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${COVERAGE_BUILD:-$root/build-coverage}
if ! command -v gcovr >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq gcovr
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTICKMETRICS_COVERAGE=ON
cmake --build "$build" -j "$(nproc)"
find "$build" -name '*.gcda' -delete
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || status=$?
TICKMETRICS_LIBRARY=$build/libtickmetrics.so tclsh "$root/tests/leaks.tcl" 20 || status=$?

filters=(--root "$root" --object-directory "$build"
         --filter "$root/runtime/" --filter "$root/wrappers/" --filter "$root/store/"
         --filter "$root/indicators/" --filter "$root/ta/" --filter "$root/kernels/"
         --filter "$root/bars/"
         --exclude-unreachable-branches --exclude-throw-branches)
echo "== line coverage"
gcovr "${filters[@]}"
echo "== branch coverage"
gcovr "${filters[@]}" --branches
exit "${status:-0}"
