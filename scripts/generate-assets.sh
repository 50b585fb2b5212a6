#!/usr/bin/env bash
# Draws the pictures in assets/ anew; commit them after looking at them.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target generate-assets
QT_QPA_PLATFORM=offscreen build/assets/generate-assets assets
