#!/usr/bin/env bash
# Builds the fuzzers with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each from its seed corpus: the command
# fuzzer, then the price file fuzzer.
#   FUZZ_SECONDS  run time of the command fuzzer (default 60)
#   FUZZ_LOAD_SECONDS  run time of the price file fuzzer (default 20)
#   FUZZ_BUILD  build folder
#   TCLSH  the tclsh of the Tcl to build against (default tclsh, Debian's 8.6;
#          TCLSH=/opt/tcl9/bin/tclsh9.0 FUZZ_BUILD=build-fuzz-tcl9 for a Tcl 9)
#   further arguments go to libFuzzer (-jobs=4 -workers=4, -runs=N, ...)
# The exit status is libFuzzer's: non-zero on any crash, leak, sanitizer
# report or timeout.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
load_seconds=${FUZZ_LOAD_SECONDS:-20}
cxx=${CXX_FUZZ:-clang++}
mkdir -p "$build/obj" "$build/corpus" "$build/corpus_load" "$build/findings"
build=$(cd "$build" && pwd)

# The Tcl's version, headers and libraries, as its tclsh tells them.
IFS=';' read -r tcl_version _ _ tcl_include tcl_lib <<<"$("${TCLSH:-tclsh}" "$root/cmake/tcl_paths.tcl")"
tcl_stub=$tcl_lib/libtclstub$tcl_version.a
[[ -e $tcl_stub ]] || tcl_stub=$tcl_lib/libtclstub.a
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -ffp-contract=off
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -I"$root" -I"$tcl_include")

objects=()
shopt -s nullglob
sources=("$root"/runtime/*.cpp "$root"/wrappers/*.cpp "$root"/store/*.cpp "$root"/indicators/*.cpp
         "$root"/ta/*.cpp "$root"/kernels/*.cpp "$root"/bars/*.cpp)
headers=("$root/runtime" "$root/wrappers" "$root/store" "$root/indicators" "$root/ta" "$root/kernels")
[[ -d $root/bars ]] && headers+=("$root/bars")
for src in "${sources[@]}"; do
  rel=${src#"$root"/}
  obj=$build/obj/${rel//\//_}.o
  if [[ ! -e $obj || $src -nt $obj || -n $(find "${headers[@]}" -name '*.h' -newer "$obj" -print -quit) ]]; then
    "$cxx" "${flags[@]}" -DUSE_TCL_STUBS -c "$src" -o "$obj"
  fi
  objects+=("$obj")
done
for target in commands load; do
  "$cxx" "${flags[@]}" -c "$root/tests/fuzz/fuzz_$target.cpp" -o "$build/obj/fuzz_$target.o"
  "$cxx" -fsanitize=fuzzer,address,undefined "$build/obj/fuzz_$target.o" "${objects[@]}" \
    "$tcl_stub" -L"$tcl_lib" -Wl,-rpath,"$tcl_lib" -ltcl"$tcl_version" -o "$build/fuzz_$target"
done

cd "$build/findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
"$build/fuzz_commands" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
  -max_len=4096 -print_final_stats=1 "$@" "$build/corpus" "$root/tests/fuzz/corpus" || status=$?
"$build/fuzz_load" -max_total_time="$load_seconds" -rss_limit_mb=2048 -timeout=10 \
  -max_len=4096 -print_final_stats=1 "$@" "$build/corpus_load" "$root/tests/fuzz/corpus_load" \
  || status=$?
exit $status
