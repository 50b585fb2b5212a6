#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and any named as
# arguments (the benchmarks' extras), if any is missing.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ qt6-base-dev clang-format clang libclang-rt-14-dev
    # the character tables, generated from the Unicode Character Database and CLDR, and their
    # Python test
    python3 unicode-data unicode-cldr-core python3-pytest
    # fonts that stand in for Verdana, Arial, Tahoma and Impact
    fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-wine
    # Qt's own texts in Croatian
    qt6-translations-l10n
    # the session-bus check speaks to the bus through libdbus; window frames are read from
    # the X server through libxcb where the window manager does not tell them
    libdbus-1-dev libxcb1-dev
    # the Debian package and its checks
    dpkg-dev file lintian appstream desktop-file-utils
    # tests through a real X server and the accessibility bus
    xvfb xauth libx11-dev libxdamage-dev libxtst-dev xdotool x11-utils x11-xkb-utils x11-xserver-utils xclip dbus dbus-x11 at-spi2-core python3-pyatspi
    # a window manager, to see the windows framed
    openbox
    # the GTK platform theme, through which Qt follows GNOME's light or dark style
    qt6-gtk-platformtheme
    # what a screen reader says of the windows
    orca
    # the test runner of the end-to-end scripts
    python3-pytest python3-pytest-timeout
    # a Wayland compositor, Qt's Wayland platform and the X server it starts for X clients
    weston qt6-wayland xwayland
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
