#!/bin/sh
# Unpacks the Debian package made from this build into a scratch folder and
# checks what a user gets: the files, the control data, the copyright file,
# metainfo and manual pages that validate, and programs that run from there.
# usage: check_package.sh <folder holding the one .deb> <file the package holds>...
set -eu

fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
folder=$1
shift
printf '%s\n' "$@" | LC_ALL=C sort >"$scratch/expected"

set -- "$folder"/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one package, found: $*"
deb=$1
tree=$scratch/root
dpkg-deb -x "$deb" "$tree"

# Exactly the files given, nothing forgotten and nothing stray.
(cd "$tree" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/actual"
diff -u "$scratch/expected" "$scratch/actual" || fail "the package's files differ from the expected list"

[ "$(dpkg-deb -f "$deb" Package)" = zentavo ] || fail "package name"
# The run-time dependencies come from dpkg-shlibdeps: the libraries both
# programs link must be there as package names.
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' >"$scratch/depends"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -qx "$library" "$scratch/depends" || fail "Depends lacks $library: $(dpkg-deb -f "$deb" Depends)"
done

# The licence as Debian keeps it: a machine-readable copyright file, and the
# GPL version 3 or later in the metainfo too.
/usr/bin/python3 "$(dirname "$0")/check_copyright.py" "$tree/usr/share/doc/zentavo/copyright" \
    || fail "usr/share/doc/zentavo/copyright"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$tree/usr/share/metainfo/hu.zentavo.Zentavo.metainfo.xml" \
    || fail "metainfo project_license"

# Metainfo valid, and its launchable names the packaged menu entry.
appstreamcli validate-tree --no-net --strict "$tree" || fail "appstreamcli validate-tree"
desktop-file-validate "$tree/usr/share/applications/zentavo.desktop" || fail "desktop entry"

# Manual pages format without a warning; zentavo-calc's covers every
# command its usage lists.
for page in zentavo zentavo-calc; do
    warnings=$(gzip -dc "$tree/usr/share/man/man1/$page.1.gz" | groff -k -man -ww -z -Tutf8 2>&1)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
done
calc=$tree/usr/bin/zentavo-calc
gzip -dc "$tree/usr/share/man/man1/zentavo-calc.1.gz" | groff -k -man -Tutf8 -P-cbou >"$scratch/calc-page"
"$calc" --help | sed -n 's/^ *zentavo-calc \([a-z][a-z-]*\).*/\1/p' | sort -u >"$scratch/commands"
[ -s "$scratch/commands" ] || fail "no commands in zentavo-calc --help"
while read -r command; do
    grep -q "zentavo-calc  *$command" "$scratch/calc-page" || fail "zentavo-calc.1 does not describe \"$command\""
done <"$scratch/commands"

# The unpacked zentavo-calc on the window's default fields.
expect_output() {
    expected=$1
    shift
    actual=$("$calc" "$@") || fail "zentavo-calc $* exited with $?"
    [ "$actual" = "$expected" ] || fail "zentavo-calc $*: got \"$actual\", expected \"$expected\""
}
expect_output "Frekvencia: 25.366 Hz
Sávszélesség: 6.431 Hz
Erősítés: 1.000
Jósági tényező: 3.945" frequency 75 2.49 150 330
expect_output "R3: 3.183 Mohm
R1: 159.155 kohm
R2: 79.617 ohm" components 9.95 10.05 10 1000 100

# Installed where the user cannot write, the window keeps its settings in
# the user's configuration folder. Root may write anywhere, so root runs it
# as nobody; anyone else gets a program folder without write permission.
config=$scratch/config
runtime=$scratch/runtime
mkdir "$config" "$runtime"
chmod 700 "$runtime"
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$scratch"
    chown nobody "$config" "$runtime"
    as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
else
    chmod a-w "$tree/usr/bin"
    as_user=""
fi
# shellcheck disable=SC2086
env -u DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
    $as_user "$tree/usr/bin/zentavo" &
window=$!
# SIGTERM saves once the settings are loaded, which is when the window
# starts catching it; a sanitizer build may take a while to get there.
catches_term() {
    mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$window/status" 2>/dev/null) || return 1
    [ -n "$mask" ] && [ $((0x$mask >> 14 & 1)) -eq 1 ]
}
tries=0
until catches_term; do
    tries=$((tries + 1))
    [ $tries -lt 1200 ] || { kill -KILL $window; fail "zentavo never became ready for SIGTERM"; }
    sleep 0.05
done
kill -TERM $window
status=0
wait $window || status=$?
[ $status -eq 0 ] || fail "zentavo ended with status $status after SIGTERM"
grep -q '^Edit1=75' "$config/zentavo/zentavo.ini" 2>/dev/null \
    || fail "no settings saved in $config/zentavo/zentavo.ini"
[ ! -e "$tree/usr/bin/zentavo.ini" ] || fail "settings written into the program folder"
echo "package $(basename "$deb"): $(wc -l <"$scratch/actual") files, checks passed"
