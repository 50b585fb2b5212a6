#!/usr/bin/env bash
# Nanoseconds per Enter for the four cascades (Google Benchmark).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
if [ "$(dpkg-query -W -f='${db:Status-Status}' libbenchmark-dev 2>/dev/null)" != installed ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq libbenchmark-dev
fi
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target bench_cascades
build-bench/bench/bench_cascades
