#!/usr/bin/env bash
# Builds the Windows program: build-windows/ascii-tablica.exe (one self-contained executable)
# and build-windows/ascii-tablica-VERSION-setup.exe (its NSIS installer), cross-compiled with
# MinGW-w64 against a static Qt, which scripts/windows-qt.sh builds once when it is missing.
# The cross-built test suites and the Wine tests are built too; `ctest --test-dir
# build-windows` runs them.
#
#   ASCII_TABLICA_JOBS=N   parallel compile jobs (default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh g++-mingw-w64-x86-64-posix nsis wine wine64 xclip imagemagick
qt=$(scripts/windows-qt.sh)
jobs=${ASCII_TABLICA_JOBS:-$(nproc)}

# -O2 as on Linux: at -O3 GCC 12 warns falsely (-Wrestrict) inside std::string.
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DASCII_TABLICA_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
cmake --build build-windows --parallel "$jobs"
ls -l build-windows/ascii-tablica.exe build-windows/ascii-tablica-*-setup.exe 2>/dev/null ||
    ls -l build-windows/mainwindow/ascii-tablica.exe build-windows/ascii-tablica-*-setup.exe
