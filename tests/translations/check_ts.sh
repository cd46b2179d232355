#!/bin/sh
# Every text the programs show has a finished English translation: lupdate
# over today's sources adds nothing unfinished and leaves nothing vanished.
# Usage: check_ts.sh LUPDATE SOURCE_DIR
set -eu
lupdate=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/translations/zentavo_en.ts" "$work/zentavo_en.ts"
cd "$source_dir"
"$lupdate" -silent -locations none -source-language hu -target-language en -I . \
    ui cli translations circuit/figure_table.cpp -ts "$work/zentavo_en.ts"
status=0
for kind in unfinished vanished obsolete; do
    if grep -q "type=\"$kind\"" "$work/zentavo_en.ts"; then
        echo "texts whose English translation is $kind:"
        grep -B2 "type=\"$kind\"" "$work/zentavo_en.ts" | grep '<source>'
        status=1
    fi
done
exit $status
