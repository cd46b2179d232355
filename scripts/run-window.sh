#!/bin/sh
# Starts the window, or says plainly why it cannot.
set -eu
build="$1"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set);" \
         "to run under a virtual one: Xvfb :9 & DISPLAY=:9 $build/ui/zentavo" >&2
    exit 1
fi
exec "$build/ui/zentavo"
