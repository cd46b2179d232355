#!/bin/sh
# Starts the window. Without a display (SSH, a container) it still does the
# program's job: both pages for the default field texts, through zentavo-calc.
# usage: run-window.sh <builddir>
set -eu
build="$1"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$build/ui/zentavo"
fi

# A page's name and the command that calculates it, then its results as the
# window shows them.
show_page() {
    title=$1
    shift
    results=$("$build/cli/zentavo-calc" "$@")
    echo "$title (zentavo-calc $*):"
    printf '%s\n' "$results" | sed 's/^/  /'
}

# The texts a new window starts with (Settings in settings/settings.h).
show_page Frekvencia frequency 75 2.49 150 330
show_page Alkatrészek components 9.95 10.05 10 1000 100
echo "No display here, so these are the window's results for its default texts;" \
     "to see the window, give it a virtual display: Xvfb :9 & DISPLAY=:9 make run"
