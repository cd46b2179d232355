#!/bin/sh
# Runs the micro-benchmarks (calc_bench, circuit_bench, cascade_bench, settings_bench, ui_bench, response_bench,
# cli_bench), then measures zentavo-calc's batch
# throughput (lines per second) on a generated 1,000,000-line input per page, then the
# window's start-up against a bare Qt window (scripts/startup-bench.sh).
# Usage: sh scripts/run-benchmarks.sh <builddir>
set -eu

build=${1:?usage: sh scripts/run-benchmarks.sh <builddir>}
bench="$build/bench/calc_bench"
circuit_bench="$build/bench/circuit_bench"
ui_bench="$build/bench/ui_bench"
# Beside the program, where the main window finds the response window's module.
response_bench="$build/ui/response_bench"
calc="$build/cli/zentavo-calc"
lines=1000000
runs=5

for program in "$bench" "$circuit_bench" "$ui_bench" "$response_bench" "$calc"; do
    if [ ! -x "$program" ]; then
        echo "run-benchmarks: $program is missing; build $build first" >&2
        exit 1
    fi
done

echo "== calc_bench"
"$bench"
echo "== circuit_bench"
"$circuit_bench"
echo "== cascade_bench: the joint part choice, the spread, the time response and the sensitivities of 1 to 5 stages"
"$build/bench/cascade_bench"
echo "== settings_bench: hostile settings files, medians in ms"
"$build/bench/settings_bench"
echo "== ui_bench: one keystroke per page, offscreen"
"$ui_bench"
echo "== response_bench: one keystroke to the plot's repaint with the response window open (each page, cascades of 1 to 5 stages), offscreen"
"$response_bench"
echo "== cli_bench: zentavo-calc --batch on one long line from a pipe"
"$build/bench/cli_bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# Realistic designs (Components: gains that the Q allows), with about 5% of
# lines carrying a text the page refuses and (Frequency) about 1% whose
# negative R1 makes the square root fault.
# A fixed seed keeps the input the same from run to run.
generate() {
    awk -v page="$1" -v lines="$lines" '
    function bad() { return refused[int(rand() * 6)] }
    BEGIN {
        srand(20261215)
        split("|0|2,49|75 |1e|-0", list, "|")
        for (i = 0; i < 6; i++) refused[i] = list[i + 1]
        for (n = 0; n < lines; n++) {
            r = rand()
            if (page == "frequency") {
                r1 = sprintf("%.4g", 1 + rand() * 999)
                r2 = sprintf("%.3g", 0.1 + rand() * 99.9)
                r3 = sprintf("%.4g", 10 + rand() * 990)
                c = sprintf("%.3g", 1 + rand() * 999)
                if (r < 0.05) r2 = bad()
                else if (r < 0.06) r1 = sprintf("-%.3g", r2 * (0.1 + rand() * 0.8))
                printf "%s\t%s\t%s\t%s\n", r1, r2, r3, c
            } else {
                fl = 10 ^ (rand() * 4)
                fh = fl * (1.02 + rand() * 0.5)
                q = sqrt(fl * fh) / (fh - fl)
                gmax = 2 * q * q < 100 ? 2 * q * q : 100
                g = (rand() < 0.5 ? -1 : 1) * (0.5 + rand() * (0.95 * gmax - 0.5))
                f1 = sprintf("%.4g", fl); f2 = sprintf("%.4g", fh)
                f3 = sprintf("%.3g", g); f4 = sprintf("%.3g", 1 + rand() * 999)
                f5 = sprintf("%.3g", q)
                if (r < 0.05) f3 = bad()
                printf "%s\t%s\t%s\t%s\t%s\n", f1, f2, f3, f4, f5
            }
        }
    }' > "$work/$1.tsv"
}

# Prints the mean wall time in seconds of `zentavo-calc <page> --batch` over
# the page's input, writing to /dev/null.
mean_seconds() {
    input="$work/$1.tsv"
    if command -v hyperfine > /dev/null 2>&1; then
        hyperfine --style basic --warmup 2 --runs "$runs" --export-csv "$work/$1.csv" \
            "'$calc' $1 --batch < '$input' > /dev/null" >&2
        awk -F, 'NR == 2 { print $2 }' "$work/$1.csv"
    else
        total=0
        run=0
        while [ "$run" -lt "$runs" ]; do
            start=$(date +%s.%N)
            "$calc" "$1" --batch < "$input" > /dev/null
            end=$(date +%s.%N)
            total=$(awk -v t="$total" -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", t + e - s }')
            run=$((run + 1))
        done
        awk -v t="$total" -v n="$runs" 'BEGIN { printf "%.6f\n", t / n }'
    fi
}

echo
echo "== zentavo-calc --batch, $lines lines per page, mean of $runs runs"
# Wall times suffer when the machine is busy; the load puts them in context.
[ -r /proc/loadavg ] && echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for page in frequency components; do
    generate "$page"
    answered=$("$calc" "$page" --batch < "$work/$page.tsv" | wc -l)
    if [ "$answered" -ne "$lines" ]; then
        echo "run-benchmarks: $page --batch answered $answered of $lines lines" >&2
        exit 1
    fi
    kinds=$("$calc" "$page" --batch < "$work/$page.tsv" | cut -f1 | sort | uniq -c | awk '{ printf "%s%s %s", sep, $1, $2; sep = ", " }')
    seconds=$(mean_seconds "$page")
    awk -v page="$page" -v n="$lines" -v s="$seconds" -v kinds="$kinds" 'BEGIN {
        printf "%-10s --batch: %d lines in %.3f s = %.0f lines/s (%s)\n", page, n, s, n / s, kinds }'
done

echo
echo "== start-up against the bare reference window"
sh "$(dirname "$0")/startup-bench.sh" "$build"
