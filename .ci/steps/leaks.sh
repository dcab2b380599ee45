#!/usr/bin/env bash
# The object lifecycle and error paths under valgrind: fails on memory lost
# from the package.
set -euo pipefail
cd "$(dirname "$0")/../.."
.ci/install-packages valgrind
tests/leaks.sh
