#!/usr/bin/env bash
# Runs the start-up benchmark (bench/startup.py): installs the peers it compares with
# (kcharselect, gucharmap) and what it builds with, builds the program in Release, and
# prints the table. Usage: bench/startup.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
missing=()
for package in kcharselect gucharmap libx11-dev; do
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target ascii-tablica bare_qt mapwait
/usr/bin/python3 bench/startup.py build-bench "${1:-9}"
