#!/usr/bin/env bash
# Runs tests/leaks.tcl on the normal build, then under valgrind's memcheck,
# and fails when memory is definitely or indirectly lost from the package, or
# when memcheck reports any error in a stack that passes through it.  Tcl
# keeps its own allocations until exit and loses some at exit: a report
# without a frame in the package is Tcl's, not ours, and is only counted.
#   BUILD  build folder (default build); ROUNDS  passes of the script
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
[[ -e $build/CMakeCache.txt ]] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)" --target tickmetrics
lib=$build/libtickmetrics.so
log=$build/leaks.valgrind.log

# Without valgrind first: the script's own checks, and growth of the process.
TICKMETRICS_LIBRARY=$lib tclsh "$root/tests/leaks.tcl" ${ROUNDS:-}
TICKMETRICS_LIBRARY=$lib valgrind --tool=memcheck --leak-check=full \
  --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
  --num-callers=60 --log-file="$log" tclsh "$root/tests/leaks.tcl" ${ROUNDS:-}

tclsh "$root/tests/leaks_filter.tcl" "$log" "$(basename "$lib")"
