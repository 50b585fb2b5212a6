#!/usr/bin/env bash
# Renders the windows at 96 dpi into docs/screenshots/ (the README shows them).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target render-windows
mkdir -p docs/screenshots
QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96 QT_SCALE_FACTOR=1 build/tools/render-windows docs/screenshots
