#!/usr/bin/env bash
# Every C++ source follows the one style of .clang-format (`make format` applies it).
set -euo pipefail
cd "$(dirname "$0")/../.."

.ci/install-packages clang-format
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
