#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build, the
# Debian package and its checks, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)

echo "== Build and tests"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DASCII_TABLICA_WERROR=ON
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$jobs"

echo "== The Debian package"
tests/package/check-package.sh build-test

echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DASCII_TABLICA_WERROR=ON \
    -DASCII_TABLICA_SANITIZE=ON
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE source

echo "== Fuzzing (libFuzzer, about 20 s a target)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DASCII_TABLICA_WERROR=ON -DASCII_TABLICA_FUZZ=ON -DASCII_TABLICA_SANITIZE=ON
cmake --build build-fuzz
ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -V |
    grep -E --line-buffered 'Test +#|stat::number_of_executed_units|tests (passed|failed)|FAILED|broken:|ERROR|SUMMARY'
