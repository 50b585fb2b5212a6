#!/usr/bin/env bash
# Checks the installable program: the desktop entry and the AppStream metainfo validate, the
# Debian package built by CPack passes lintian, and (in CI, or with
# ASCII_TABLICA_INSTALL_CHECK=1) it installs with apt-get and starts from its desktop
# entry's Exec line.
# Usage: check-package.sh BUILD-DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1

desktop-file-validate packaging/hr.znakovi.ascii_tablica.desktop
appstreamcli validate --no-net --pedantic packaging/hr.znakovi.ascii_tablica.metainfo.xml

rm -f "$build"/ascii-tablica_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$PWD/$build"/ascii-tablica_*.deb)
echo "Package: $deb"
dpkg-deb --field "$deb" Depends
lintian --fail-on error,warning --pedantic "$deb" 2> >(grep -v 'root privileges' >&2)
echo "lintian: no error, no warning"

if [ "${CI:-}" != true ] && [ "${ASCII_TABLICA_INSTALL_CHECK:-}" != 1 ]; then
    echo "Install check skipped (set ASCII_TABLICA_INSTALL_CHECK=1 to install the package)"
    exit 0
fi
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$deb" >/dev/null
trap 'DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq ascii-tablica >/dev/null' EXIT
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/hr.znakovi.ascii_tablica.desktop)
test -f /usr/share/icons/hicolor/256x256/apps/hr.znakovi.ascii_tablica.png
# The program's font folder links to Wine's Tahoma Bold, which fonts-wine installs.
test -f /usr/share/ascii-tablica/fonts/tahomabd.ttf
xvfb-run -a sh -c "$exec_line & program=\$!
    timeout 20 xdotool search --sync --name '^ASCII tablica\$' >/dev/null; found=\$?
    kill \$program; exit \$found"
echo "Installed with apt-get and started from the desktop entry: Exec=$exec_line"
