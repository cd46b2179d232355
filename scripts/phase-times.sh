#!/bin/sh
# Times each phase of `make test` (wall, user and system seconds) in a tree,
# and logs every compile unit's time, for docs/benchmarks.md.
# usage: phase-times.sh <tree> <report>   (run as make test would: from a clone)
set -eu
tree=$(cd "$1" && pwd)
report=$2
: >"$report"
cd "$tree"
units="$report.units"
: >"$units"
# Every compiler call is timed through the launcher; the log is one line a unit.
export CMAKE_CXX_COMPILER_LAUNCHER="/usr/bin/time;-a;-o;$units;-f;%e %U %S %C"
phase() {
    name=$1; shift
    /usr/bin/time -a -o "$report" -f "$name %e %U %S" "$@"
}
phase apt sh scripts/install-deps.sh
phase plain-configure cmake -S . -B build -DZENTAVO_WERROR=ON
phase plain-build cmake --build build -j 2
phase plain-ctest sh -c 'cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j 2 >ctest.log 2>&1'
phase asan-configure cmake -S . -B build-asan -DZENTAVO_SANITIZE=ON -DZENTAVO_BENCH=OFF -DZENTAVO_WERROR=ON
phase asan-build cmake --build build-asan -j 2
phase asan-ctest sh -c 'cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j 2 >ctest.log 2>&1'
phase fuzz-build sh -c 'CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZENTAVO_FUZZ=ON -DBUILD_TESTING=OFF -DZENTAVO_WERROR=ON >/dev/null && cmake --build build-fuzz --target fuzzers -j 2'
phase fuzz-runs sh scripts/fuzz.sh build-fuzz smoke
