#!/usr/bin/env bash
# The object lifecycle and error paths under valgrind: fails on memory lost
# from the package.
set -euo pipefail
cd "$(dirname "$0")/../.."
.ci/install-packages valgrind
tests/leaks.sh
# And under the Tcl 9 that .ci/run built, whose answers are series values.
if [[ -n ${TCLSH9:-} ]]; then
  BUILD=build-tcl9 TCLSH=$TCLSH9 tests/leaks.sh
fi
