#!/usr/bin/env bash
# The chart example under a virtual display: its test (run by ctest under
# xvfb-run) must run and pass, not skip, and the PostScript of the sample
# chart must convert to an image with Ghostscript.
set -euo pipefail
cd "$(dirname "$0")/../.."

# make brings the prerequisites (.ci/prerequisites); Ghostscript is for this check.
.ci/install-packages ghostscript

BUILD=${BUILD:-build}
make all BUILD="$BUILD"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The test must run, not skip: the output names every test that passed.
ctest --test-dir "$BUILD" -R '^tcl\.chart$' --output-on-failure -V \
  | tee "$out/test.log"
grep -Eq 'chart.test:\s+Total\s+([0-9]+)\s+Passed\s+\1\s+Skipped\s+0\s+Failed\s+0' "$out/test.log" \
  || { echo "chart check FAILED: the chart tests did not all run and pass" >&2; exit 1; }

TCLLIBPATH=$PWD/$BUILD xvfb-run -a tclsh examples/chart.tcl examples/data/daily-sample.csv \
  -last 120 -o "$out/chart.ps"
gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r100 -o "$out/chart.png" "$out/chart.ps"
[[ -s $out/chart.png ]] || { echo "chart check FAILED: no image from the PostScript" >&2; exit 1; }
TCLLIBPATH=$PWD/$BUILD xvfb-run -a tclsh examples/chart.tcl examples/data/daily-sample.csv \
  -o "$out/direct.png"
[[ $(head -c 4 "$out/direct.png" | tail -c 3) == PNG ]] \
  || { echo "chart check FAILED: -o out.png wrote no PNG" >&2; exit 1; }
echo "chart check passed"
