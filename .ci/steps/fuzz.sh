#!/usr/bin/env bash
# A minute of coverage-guided fuzzing of every command under AddressSanitizer
# and UndefinedBehaviorSanitizer; any crash, leak, sanitizer report or
# timeout fails the step with libFuzzer's exit status.
set -euo pipefail
cd "$(dirname "$0")/../.."

.ci/install-packages clang-14 libclang-rt-14-dev tcl-dev
command -v clang++ >/dev/null || export CXX_FUZZ=clang++-14

FUZZ_SECONDS=60 FUZZ_BUILD=build-fuzz-ci tests/fuzz/run.sh
# Half a minute more against the Tcl 9 that .ci/run built.
if [[ -n ${TCLSH9:-} ]]; then
  FUZZ_SECONDS=30 FUZZ_BUILD=build-fuzz-ci-tcl9 TCLSH=$TCLSH9 tests/fuzz/run.sh
fi
