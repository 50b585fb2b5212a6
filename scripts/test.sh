#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build, the
# Debian package and its checks, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets (each build a preset of CMakePresets.json),
# and the Windows build under Wine. ASCII_TABLICA_SKIP_WINDOWS=1 leaves the Windows part
# out, for a quick loop.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)

echo "== Build and tests"
cmake --preset release
cmake --build --preset release
ctest --preset release -j "$jobs"

echo "== The Debian package"
tests/package/check-package.sh build-release

echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$jobs"

echo "== Fuzzing (libFuzzer, about 20 s a target)"
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz -j "$jobs" |
    grep -E --line-buffered 'Test +#|stat::number_of_executed_units|tests (passed|failed)|FAILED|broken:|ERROR|SUMMARY'

if [ "${ASCII_TABLICA_SKIP_WINDOWS:-0}" != 1 ]; then
    echo "== The Windows build (MinGW-w64, static Qt) and its tests under Wine"
    ASCII_TABLICA_JOBS="$jobs" scripts/build-windows.sh
    ctest --preset windows -j "$jobs"
fi
