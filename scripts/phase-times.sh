#!/bin/sh
# Times each phase of `make test` in a clone (wall, user and system seconds),
# one phase after another with the Makefile's flags, and logs every compile
# unit's time: the figures of docs/benchmarks.md.
# usage: phase-times.sh <clone> <report>   (the report's .units file: one line a unit)
set -eu
tree=$(cd "$1" && pwd)
report=$(realpath "$2")
units="$report.units"
: >"$report"
: >"$units"
cd "$tree"
export CMAKE_GENERATOR="Unix Makefiles" CCACHE_DISABLE=1
export CMAKE_CXX_COMPILER_LAUNCHER="/usr/bin/time;-a;-o;$units;-f;%e %U %S %C"
flags() { make -s --no-print-directory -f Makefile -f - "$1" <<'MK'
print-plain: ; @echo '$(PLAIN_FLAGS)'
print-asan: ; @echo '$(ASAN_FLAGS)'
MK
}
phase() {
    name=$1; shift
    /usr/bin/time -a -o "$report" -f "$name %e %U %S" "$@"
}
ctest_in='cd "$0" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j 2 >ctest.log 2>&1'
phase apt sh scripts/install-deps.sh
phase plain-configure sh -c "cmake -S . -B build $(flags print-plain) >/dev/null"
phase plain-build cmake --build build -j 2
phase plain-ctest sh -c "$ctest_in" build
phase asan-configure sh -c "cmake -S . -B build-asan $(flags print-asan) >/dev/null"
phase asan-build cmake --build build-asan -j 2
phase asan-ctest sh -c "$ctest_in" build-asan
phase fuzz-build-and-runs sh scripts/fuzz.sh build-fuzz smoke
