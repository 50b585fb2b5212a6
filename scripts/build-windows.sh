#!/usr/bin/env bash
# Builds the Windows program: build-windows/ascii-tablica.exe (one self-contained executable)
# and build-windows/ascii-tablica-VERSION-setup.exe (its NSIS installer), cross-compiled with
# MinGW-w64 against a static Qt, which scripts/windows-qt.sh builds once when it is missing.
# The cross-built test suites and the Wine tests are built too; `ctest --test-dir
# build-windows` (or `ctest --preset windows`) runs them.
#
#   ASCII_TABLICA_JOBS=N   parallel compile jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh g++-mingw-w64-x86-64-posix nsis wine wine64 xclip imagemagick icoutils \
    locales
ASCII_TABLICA_WINDOWS_QT=$(scripts/windows-qt.sh)
export ASCII_TABLICA_WINDOWS_QT
jobs=${ASCII_TABLICA_JOBS:-$(nproc)}

# The "windows" preset: Release at -O2 as on Linux (at -O3 GCC 12 warns falsely, -Wrestrict,
# inside std::string).
cmake --preset windows >/dev/null
cmake --build --preset windows --parallel "$jobs"
ls -l build-windows/ascii-tablica.exe build-windows/ascii-tablica-*-setup.exe
