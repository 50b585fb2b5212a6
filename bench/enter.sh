#!/usr/bin/env bash
# Runs the Enter benchmark (bench/enterwait): builds the program and the bare reference
# (bench/bare_enter.cpp) in Release and times Enter in the first field of each, from the X
# key event to the last drawing it causes, in TRIALS interleaved trials (98 unless given),
# under a private Xvfb and session bus. Usage: bench/enter.sh [TRIALS] [PROGRAM [NAME]]
# (PROGRAM in place of the freshly built one, such as a build of an older version).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --target ascii-tablica bare_enter enterwait
trials=${1:-98}
program=$(realpath "${2:-build-bench/app/ascii-tablica}")
name=${3:-ascii-tablica}
home=$PWD/build-bench/bench-home
mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
read -r ours ours_min ours_max bare bare_min bare_max <<<"$(
    env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$home/runtime" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
        dbus-run-session -- build-bench/bench/enterwait "$trials" "$program" \
        build-bench/bench/bare_enter | tr '\n' ' ')"
echo "$trials interleaved trials each after 4 warm-up trials; medians, with min and max."
echo
echo "| Program | Enter to the last drawing (ms) | min | max | ÷ bare |"
echo "|---|---|---|---|---|"
awk -v name="$name" -v o="$ours" -v b="$bare" -v omin="$ours_min" -v omax="$ours_max" -v bmin="$bare_min" \
    -v bmax="$bare_max" 'BEGIN {
        printf "| %s | %.2f | %.2f | %.2f | %.2f |\n", name, o, omin, omax, o / b
        printf "| four bare line edits | %.2f | %.2f | %.2f | 1.00 |\n", b, bmin, bmax
        printf "\n| Target | Met | Figures |\n|---|---|---|\n"
        printf "| Enter at most 1.10 x the bare line edits | %s | %.2f ms vs %.2f ms |\n",
            o <= 1.1 * b ? "yes" : "no", o, 1.1 * b }'
