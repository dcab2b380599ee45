#!/usr/bin/env bash
# Installs the package into a temporary prefix, then loads it from there with
# `package require` in a fresh tclsh, and checks the manual page renders.
# Also installs with DESTDIR and checks the files land under it.
set -euo pipefail
cd "$(dirname "$0")/../.."

# make brings the prerequisites (.ci/prerequisites); man is for this check.
.ci/install-packages man-db groff-base

fail() { echo "install check FAILED: $*" >&2; exit 1; }

prefix=$(mktemp -d)
stage=$(mktemp -d)
fresh=$(mktemp -d)
trap 'rm -rf "$prefix" "$stage" "$fresh"' EXIT

make install PREFIX="$prefix"

pkgdir=$prefix/lib/tickmetrics0.0.2
for f in "$pkgdir/libtickmetrics.so" "$pkgdir/pkgIndex.tcl" "$prefix/share/man/mann/tickmetrics.n"; do
  [[ -f $f ]] || fail "$f was not installed"
done

# A fresh interpreter that knows nothing but the prefix's lib folder.
out=$(env -u TICKMETRICS_LIBRARY TCLLIBPATH="$prefix/lib" tclsh <<'TCL'
set version [package require tickmetrics]
set script [package ifneeded tickmetrics $version]
tickmetrics::TSIC t
t setlist {10 12 9 11 1000  11 13 10 12 1500  12 14 11 13 1200}
puts "$version [t sma c 3] $script"
TCL
) || fail "package require tickmetrics from $prefix/lib"
echo "$out"
[[ $out == "0.0.2 12.0 "* ]] || fail "unexpected answer: $out"
[[ $out == *"$pkgdir/libtickmetrics.so"* ]] || fail "the package was not loaded from $pkgdir"

# The price file commands live in the library: a script needs nothing else.
printf 'Date,Open,High,Low,Close,Volume\n2020-01-02,1.5,2,1,1.75,100\n' > "$prefix/prices.csv"
out=$(env -u TICKMETRICS_LIBRARY TCLLIBPATH="$prefix/lib" tclsh \
      <<<"package require tickmetrics; tickmetrics::TSIC t
          puts \"[tickmetrics::bars::load t {$prefix/prices.csv}] [t value c]\"") \
  || fail "tickmetrics::bars::load from $prefix/lib"
[[ $out == "2020-01-02 17500" ]] || fail "unexpected bars::load answer: $out"

# With TCLSH9 naming the tclsh of a Tcl 9 (.ci/run builds one), the
# package built for it goes into the same prefix, and each Tcl then loads its
# own library from there through the one index.
loads() {
  local out
  out=$(env -u TICKMETRICS_LIBRARY TCLLIBPATH="$prefix/lib" "$1" \
        <<<'puts "[package require tickmetrics] [info loaded]"') \
    || fail "package require tickmetrics in $1 from $prefix/lib"
  [[ $out == "0.0.2 "*"$pkgdir/$2"* ]] || fail "$1 did not load $pkgdir/$2: $out"
}
if [[ -n ${TCLSH9:-} ]]; then
  make install BUILD=build-install-tcl9 TCLSH="$TCLSH9" PREFIX="$prefix"
  loads tclsh libtickmetrics.so
  loads "$TCLSH9" libtcl9tickmetrics0.0.2.so
fi

# With the installed copy on the package path, a fresh build's suite still
# tests that build.
TCLLIBPATH="$prefix/lib" make test BUILD="$fresh" || fail "make test with a copy installed in $prefix/lib"

# The manual page renders without warnings.
warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/mann/tickmetrics.n" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man reports: $warnings"
MANWIDTH=80 man -l "$prefix/share/man/mann/tickmetrics.n" | grep -q 'tickmetrics::TSIC_sma' \
  || fail "the manual page does not document tickmetrics::TSIC_sma"

# DESTDIR stages the same tree below it.
DESTDIR=$stage make install PREFIX=/opt/tickmetrics-check
[[ -f $stage/opt/tickmetrics-check/lib/tickmetrics0.0.2/pkgIndex.tcl ]] \
  || fail "DESTDIR install did not stage pkgIndex.tcl"
[[ ! -e /opt/tickmetrics-check ]] || fail "DESTDIR install wrote outside DESTDIR"

echo "install check passed"
