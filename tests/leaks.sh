#!/usr/bin/env bash
# Runs tests/leaks.tcl on the normal build, then under valgrind's memcheck,
# and fails when memory is definitely or indirectly lost from the package, or
# when memcheck reports any error in a stack that passes through it.  Tcl
# keeps its own allocations until exit and loses some at exit: a report
# without a frame in the package is Tcl's, not ours, and is only counted.
#   BUILD  build folder (default build); ROUNDS  passes of the script
#   TCLSH  the tclsh to build for and run (default tclsh; for a Tcl 9:
#          BUILD=build-tcl9 TCLSH=/opt/tcl9/bin/tclsh9.0)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build}
tclsh=${TCLSH:-tclsh}
[[ -e $build/CMakeCache.txt ]] ||
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTCLSH="$tclsh"
cmake --build "$build" -j "$(nproc)" --target tickmetrics
# The library's name follows the convention of its Tcl.
if [[ $(echo 'puts [package vsatisfies [info patchlevel] 9-]' | "$tclsh") == 1 ]]; then
  lib=$build/libtcl9tickmetrics0.0.2.so
else
  lib=$build/libtickmetrics.so
fi
log=$build/leaks.valgrind.log

# Without valgrind first: the script's own checks, and growth of the process.
TICKMETRICS_LIBRARY=$lib "$tclsh" "$root/tests/leaks.tcl" ${ROUNDS:-}
TICKMETRICS_LIBRARY=$lib valgrind --tool=memcheck --leak-check=full \
  --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
  --num-callers=60 --log-file="$log" "$tclsh" "$root/tests/leaks.tcl" ${ROUNDS:-}

"$tclsh" "$root/tests/leaks_filter.tcl" "$log" "$(basename "$lib")"
