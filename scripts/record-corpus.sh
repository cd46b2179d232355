#!/bin/sh
# Re-records the zentavo-calc corpus (tests/cli/corpus) from a build, or with
# --compare lists every line whose output that build changes, with a short diff.
# Usage: sh scripts/record-corpus.sh [--compare] BUILD_DIR (or the path of a zentavo-calc)
set -eu

mode=record
if [ "${1:-}" = "--compare" ]; then
    mode=compare
    shift
fi
build=${1:?usage: sh scripts/record-corpus.sh [--compare] BUILD_DIR}
calc="$build/cli/zentavo-calc"
[ -f "$build" ] && calc=$build
corpus="$(dirname "$0")/../tests/cli/corpus"

if [ "$mode" = record ]; then
    # The list first, so that a changed generator is recorded as it now reads.
    python3 "$corpus/make_commands.py"
fi
exec python3 "$corpus/corpus.py" "$mode" "$calc"
