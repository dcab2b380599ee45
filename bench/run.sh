#!/bin/sh
# Builds the package and the benchmarks in a build folder of their own and runs
# both: the calculator benchmark (Google Benchmark, when installed) and the
# Tcl benchmarks with their ratios.  BENCH_BUILD names the folder, BENCH_REPS the
# repetitions of the Tcl benchmark, TCLSH the tclsh of the Tcl to build for
# and run in (default tclsh; BENCH_BUILD=build-bench-tcl9
# TCLSH=/opt/tcl9/bin/tclsh9.0 for a Tcl 9).  Exits non-zero when a target is
# missed.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/.ci/prerequisites"   # the screening section needs tcl-thread
build=${BENCH_BUILD:-$root/build-bench}
tclsh=${TCLSH:-tclsh}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTICKMETRICS_TESTS=OFF \
    -DTCLSH="$tclsh" >/dev/null
# The library's name follows the convention of its Tcl.
if [ "$(echo 'puts [package vsatisfies [info patchlevel] 9-]' | "$tclsh")" = 1 ]; then
    library=$build/libtcl9tickmetrics0.0.2.so
else
    library=$build/libtickmetrics.so
fi
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target tickmetrics benchfloor
if cmake --build "$build" --target calc_bench >/dev/null 2>&1; then
    echo "== calculator, at the newest bar of 5,000 and 100,000 bars"
    "$build/calc_bench" --benchmark_min_time=0.2
else
    echo "== calculator benchmark skipped: Google Benchmark (libbenchmark-dev) is not installed"
fi
echo
echo "== through Tcl $(echo 'puts [info patchlevel]' | "$tclsh")"
status=0
"$tclsh" "$root/bench/tcl_bench.tcl" "$library" "$build/libbenchfloor.so" ${BENCH_REPS:-7} || status=1
echo
"$tclsh" "$root/bench/bars_bench.tcl" "$library" || status=1
# Whole series as series values, which only a Tcl 9 has.
if [ "$library" = "$build/libtcl9tickmetrics0.0.2.so" ]; then
    echo
    "$tclsh" "$root/bench/series_values_bench.tcl" "$library" "$build/libbenchfloor.so" \
        ${BENCH_REPS:-7} || status=1
fi
exit $status
