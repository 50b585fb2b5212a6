#!/usr/bin/env bash
# Builds the Windows program: build-windows/ascii-tablica.exe (one self-contained executable)
# and build-windows/ascii-tablica-VERSION-setup.exe (its NSIS installer), cross-compiled with
# MinGW-w64 against a static Qt, which scripts/windows-qt.sh builds once when it is missing.
# The cross-built test suites and the Wine tests are built too; `ctest --test-dir
# build-windows` (or `ctest --preset windows`) runs them.
#
#   ASCII_TABLICA_JOBS=N   parallel compile jobs (default: all cores)
#
# Signing (Authenticode, SHA-256, with osslsigncode): with a certificate and its key given,
# the executable, the uninstaller and the installer are signed; without them the build says
# that it is unsigned.
#   ASCII_TABLICA_SIGN_CERT=FILE           the code-signing certificate (PEM or DER), with any
#                                          intermediate certificates after it
#   ASCII_TABLICA_SIGN_KEY=FILE            its private key (PEM or DER)
#   ASCII_TABLICA_SIGN_PASSWORD_FILE=FILE  a file holding the key's password, if it has one
#                                          (read by osslsigncode, never put on a command line)
#   ASCII_TABLICA_SIGN_TIMESTAMP_URL=URL   an RFC 3161 time-stamp server; without it the
#                                          signatures are not time-stamped
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh g++-mingw-w64-x86-64-posix nsis wine wine64 xclip imagemagick icoutils \
    locales osslsigncode
ASCII_TABLICA_WINDOWS_QT=$(scripts/windows-qt.sh)
export ASCII_TABLICA_WINDOWS_QT
jobs=${ASCII_TABLICA_JOBS:-$(nproc)}

# The "windows" preset: Release at -O2 as on Linux (at -O3 GCC 12 warns falsely, -Wrestrict,
# inside std::string).
# Its output is dropped, but not what it says of signing (on stderr).
cmake --preset windows >/dev/null
cmake --build --preset windows --parallel "$jobs"
ls -l build-windows/ascii-tablica.exe build-windows/ascii-tablica-*-setup.exe
