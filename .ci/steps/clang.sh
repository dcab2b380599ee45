#!/usr/bin/env bash
# The whole tree, tests included, builds with clang 14 without a warning.
set -euo pipefail
cd "$(dirname "$0")/../.."

.ci/install-packages clang-14
make all BUILD=build-clang CMAKE_FLAGS="-DCMAKE_CXX_COMPILER=clang++-14 -DTICKMETRICS_WERROR=ON"
