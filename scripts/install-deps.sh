#!/bin/sh
# Installs the Debian 12 packages the build, the tests and the program need.
# Idempotent: asks apt only for what is missing.
set -eu

PACKAGES="
  g++ make cmake pkg-config mold
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  nlohmann-json3-dev libeigen3-dev ngspice
  clang libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core fonts-liberation2 desktop-file-utils
  openbox imagemagick xdotool
  libx11-dev libxdamage-dev python3
  appstream dpkg-dev file python3-debian
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
echo "Installing:$missing"
$SUDO apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
