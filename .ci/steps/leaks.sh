#!/usr/bin/env bash
# The object lifecycle and error paths under valgrind: fails on memory lost
# from the package.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v valgrind >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq valgrind
fi
tests/leaks.sh
