#!/usr/bin/env bash
# Builds the static Qt for Windows that the Windows build links, once, into a cache folder
# outside the clone, and prints that folder. The qtbase source is Debian's, fetched through
# apt at the version of the host Qt whose moc, rcc and uic the cross build uses; later runs
# find the cache and return at once. Clones that run it at the same time build it once: the
# others wait for that build and use it.
#
#   scripts/windows-qt.sh            build when missing, print the Qt prefix
#   ASCII_TABLICA_JOBS=N             parallel compile jobs (default: all cores)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh" dpkg-dev g++-mingw-w64-x86-64-posix >&2

version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
options=(
    -static -static-runtime -release -xplatform win32-g++ -qt-host-path /usr
    -nomake tests -nomake examples
    -no-opengl -no-dbus -no-pkg-config -no-fontconfig
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-xml
    -no-feature-concurrent -no-feature-vulkan -no-feature-tabletevent
)
toolchain="$root/cmake/mingw-w64.cmake"
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
key=$( (printf '%s\n' "${options[@]}" "$compiler"; cat "$toolchain") | sha256sum | cut -c1-12)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/ascii-tablica"
prefix="$cache/qt-${version//[^A-Za-z0-9.+-]/_}-$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# One build at a time per cache folder: another clone building the same Qt would remove and
# rewrite the same work and prefix folders. The lock is held until this script ends; whoever
# waited for it finds the other's build complete and uses it.
mkdir -p "$cache"
exec 9>"$prefix.lock"
if ! flock -n 9; then
    echo "== Waiting for the build of this Qt that another clone is running" >&2
    flock 9
fi
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

jobs=${ASCII_TABLICA_JOBS:-$(nproc)}
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial"

# A private apt configuration that holds only the source entries matching the machine's own
# Debian entries, so that neither root nor a change to the system's sources is needed.
{
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb/ && /(^|\n)URIs:[^\n]*debian/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
    done
} >"$work/apt/sources.sources"
sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\(.*\)$/deb-src \1\2/p' \
    /etc/apt/sources.list 2>/dev/null >"$work/apt/sources.list" || true
[ -s "$work/apt/sources.sources" ] || [ -s "$work/apt/sources.list" ] || {
    echo "No Debian apt source found to fetch the qtbase source from" >&2
    exit 1
}
mkdir -p "$work/apt/parts"
cp "$work/apt/sources.sources" "$work/apt/parts/debian-src.sources"
apt_options=(
    -o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/parts"
    -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache"
    -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=$(id -un)"
)

started=$(date +%s)
echo "== Fetching the qtbase $version source" >&2
apt-get "${apt_options[@]}" update -qq >&2
(cd "$work" && apt-get "${apt_options[@]}" source -qq "qt6-base=$version" >&2)
source_dir=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
[ -n "$source_dir" ] || {
    echo "apt-get source gave no qt6-base folder" >&2
    exit 1
}

echo "== Configuring a static Qt for Windows (MinGW-w64)" >&2
mkdir -p "$work/build"
(
    cd "$work/build"
    "$source_dir/configure" -prefix "$prefix" "${options[@]}" -- -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
) >"$work/configure.log" 2>&1 || {
    tail -n 40 "$work/configure.log" >&2
    exit 1
}
echo "== Building it with $jobs jobs" >&2
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    exit 1
}
cmake --install "$work/build" >"$work/install.log" 2>&1
touch "$prefix/.complete"
echo "== Qt for Windows built in $(($(date +%s) - started)) s: $prefix" >&2
rm -rf "$work"
echo "$prefix"
