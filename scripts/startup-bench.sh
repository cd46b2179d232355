#!/bin/sh
# Start-up of the real window against the bare reference window (a Qt window of
# the same make-up with no logic), with the start-up probe's ratio.sh: runs of
# both interleaved on a private Xvfb, medians of first paint, CPU time and peak
# memory, and their ratios.
# Usage: sh scripts/startup-bench.sh <builddir>
# STARTUP_PROBE: the probe's folder (default ../shared/startup-probe beside the
# repository); STARTUP_ROUNDS: rounds of three runs of each (default 6).
set -eu

build=${1:?usage: sh scripts/startup-bench.sh <builddir>}
here=$(cd "$(dirname "$0")" && pwd)
probe=${STARTUP_PROBE:-$here/../../shared/startup-probe}
if [ ! -x "$probe/ratio.sh" ]; then
    echo "start-up: no start-up probe at $probe (set STARTUP_PROBE); skipped"
    exit 0
fi
# The probe's folder may be read-only: its meter and logs go to the build folder.
STARTUP_PROBE_OUT=${STARTUP_PROBE_OUT:-$(cd "$build" && pwd)/startup-probe}
export STARTUP_PROBE_OUT

cmake -S "$probe/bare" -B "$build/bare-reference" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build/bare-reference" > /dev/null

# A copy of the program, so that its settings file is written in a scratch folder.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
cp "$build/ui/zentavo" "$work/zentavo"

# As root, both programs and their X server run at a higher priority, so that
# other work on the machine disturbs the comparison less.
priority=""
[ "$(id -u)" -eq 0 ] && priority="nice -n -10"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
$priority "$probe/ratio.sh" -r "${STARTUP_ROUNDS:-6}" \
    "Zentavo méretezés" "$work/zentavo" -- "Bare méretezés" "$build/bare-reference/bare"
