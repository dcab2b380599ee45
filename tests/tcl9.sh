#!/usr/bin/env bash
# Builds a Tcl 9.0 with the packages the tests and examples use (Tk, Thread,
# Img and tcllib) under one prefix, from the sources of Debian's next release
# (trixie), fetched through the machine's own Debian mirror.  Nothing is
# installed into the system and the machine's apt configuration is left as
# it is: apt reads a sources file, lists and a cache of this folder's own.
#
#   tests/tcl9.sh ROOT      builds into ROOT/prefix (bin/tclsh9.0); does
#                           nothing when ROOT/prefix is already complete
#
# SQLite's Tcl binding is not built: trixie's sqlite3 (3.46) binds Tcl 8.6
# only, so under this Tcl the test of examples/sqlite.tcl is skipped.
set -euo pipefail

root=${1:?usage: tests/tcl9.sh ROOT}
mkdir -p "$root"
root=$(cd "$root" && pwd)
prefix=$root/prefix
stamp=$prefix/.complete
if [[ -e $stamp ]]; then
  exit 0
fi

# The mirror is the first stanza of the machine's Debian sources, asked for
# trixie's source and binary packages instead of its own suites.
system_sources=/etc/apt/sources.list.d/debian.sources
[[ -r $system_sources ]] || {
  echo "tcl9: $system_sources not found: a Debian 12 or later is needed" >&2
  exit 1
}
apt_dir=$root/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
stanza() {  # the first stanza with Types and Suites replaced
  awk -v types="$1" 'BEGIN { RS = ""; FS = "\n" }
    NR == 1 { for (i = 1; i <= NF; i++) {
                if ($i ~ /^Types:/) print "Types: " types
                else if ($i ~ /^Suites:/) print "Suites: trixie"
                else if ($i !~ /^#/) print $i }
              print "" }' "$system_sources"
}
{ stanza deb-src; stanza deb; } > "$apt_dir/trixie.sources"
apt_options=(
  -o Dir::Etc::sourcelist="$apt_dir/trixie.sources"
  -o Dir::Etc::sourceparts=/dev/null
  -o Dir::State::Lists="$apt_dir/lists"
  -o Dir::Cache="$apt_dir/cache"
  -o APT::Sandbox::User="$(id -un)"
)
sources=$root/sources
mkdir -p "$sources"
log=$root/build.log
: > "$log"
step() { echo "tcl9: $*" >&2; }
run() {  # runs a command, its output to the log; shows the log's end on failure
  if ! "$@" >> "$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "tcl9: failed: $* (whole log: $log)" >&2
    exit 1
  fi
}

step "fetching trixie's sources of tcl9.0, tk9.0, tclthread3, libtk-img and tcllib"
run apt-get -q "${apt_options[@]}" update
(cd "$sources" && run apt-get -q "${apt_options[@]}" source --download-only \
  tcl9.0 tk9.0 tclthread3 libtk-img)
(cd "$sources" && run apt-get -q "${apt_options[@]}" download tcllib)

unpack() {  # the folder an upstream tarball unpacks into
  local tarball
  tarball=$(ls "$sources"/"$1"_*.orig.tar.*)
  local top
  top=$(tar tf "$tarball" | head -n 1 | cut -d/ -f1)
  rm -rf "${sources:?}/$top"
  tar xf "$tarball" -C "$sources"
  echo "$sources/$top"
}
jobs=$(nproc 2>/dev/null || echo 2)
build() {  # configure, make and install in a folder, with configure's options
  local dir=$1
  shift
  (cd "$dir" && run ./configure --prefix="$prefix" "$@" && run make -j "$jobs" && run make install)
}

step "building Tcl"
build "$(unpack tcl9.0)/unix" --enable-threads
step "building Tk"
build "$(unpack tk9.0)/unix" --enable-threads --with-tcl="$prefix/lib"
step "building Thread"
build "$(unpack tclthread3)" --with-tcl="$prefix/lib"
step "building Img"
build "$(unpack libtk-img)" --with-tcl="$prefix/lib" --with-tk="$prefix/lib"
step "unpacking tcllib"
deb=$(ls "$sources"/tcllib_*_all.deb)
rm -rf "$sources/tcllib"
dpkg-deb -x "$deb" "$sources/tcllib"
rm -rf "$prefix"/lib/tcllib*
cp -r "$sources"/tcllib/usr/share/tcltk/tcllib* "$prefix/lib/"

# What the tests need, asked of the new tclsh itself.
"$prefix/bin/tclsh9.0" <<'TCL' >> "$log" 2>&1 || { echo "tcl9: the packages do not load (log: $log)" >&2; exit 1; }
foreach p {Thread csv struct::list} { package require $p }
TCL
touch "$stamp"
step "Tcl $(echo 'puts [info patchlevel]' | "$prefix/bin/tclsh9.0") ready in $prefix"
