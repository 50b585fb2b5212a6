#!/usr/bin/env bash
# Nanoseconds per Enter for the four cascades (Google Benchmark).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh libbenchmark-dev
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target bench_cascades
build-bench/bench/bench_cascades
