#!/bin/sh
# Builds the libFuzzer targets with clang and runs each, one after another, on
# a copy of its seed corpus: "smoke" for a few seconds each (CI), or a number
# of seconds each. Fails on any crash, sanitizer report or broken property.
# usage: fuzz.sh <builddir> smoke|<seconds>
set -eu

usage() { echo "usage: $0 <builddir> smoke|<seconds>" >&2; exit 64; }
[ $# -eq 2 ] || usage
build=$1
case $2 in
    smoke) seconds=5 ;;
    '' | *[!0-9]*) usage ;;
    *) seconds=$2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
# -O1 with line tables, as OSS-Fuzz builds: a crash's stack still names the line.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DZENTAVO_FUZZ=ON -DBUILD_TESTING=OFF -DZENTAVO_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" >/dev/null
# Under make's job server the build takes its slots from there.
case ${MAKEFLAGS:-} in
    *jobserver*) parallel= ;;
    *) parallel="-j ${JOBS:-2}" ;;
esac
# shellcheck disable=SC2086
cmake --build "$build" --target fuzzers $parallel
build=$(cd "$build" && pwd)

# The settings targets write a file per input: keep that off the disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

passed=0
failed=0
for name in read_number pages ini_reader settings_roundtrip circuit_commands opamp_catalogue; do
    work="$build/fuzz-runs/$name"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    cp "$root/fuzz/corpus/$name"/* "$work/corpus/"
    dict="$root/fuzz/$name.dict"
    [ -f "$dict" ] && dictflag="-dict=$dict" || dictflag=""
    # shellcheck disable=SC2086
    if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$work/" $dictflag "$work/corpus" >"$work/log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
        echo "fuzz_$name: ok, $runs runs in ${seconds} s ($rate/s), corpus $(ls "$work/corpus" | wc -l) inputs"
        passed=$((passed + 1))
    else
        echo "fuzz_$name: FAILED; log $work/log, inputs $work/crash-* $work/timeout-* $work/leak-*" >&2
        tail -n 40 "$work/log" >&2
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
