#!/usr/bin/env bash
# Two runs of scripts/windows-qt.sh at the same time on one cache folder build one after the
# other: the second waits for the first, which holds the work and prefix folders meanwhile.
# Nothing is built or fetched: the cache is a temporary folder, and an apt-get placed first
# on PATH notes when it runs, holds on until the second run waits, and fails, which ends
# each build early.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/bin" "$scratch/cache"
cat >"$scratch/bin/apt-get" <<EOF
#!/bin/sh
echo "start \$PPID \$(date +%s.%N)" >>"$scratch/apt.log"
# The first build holds its folders until the second says that it waits (for 30 s at most).
for _ in \$(seq 300); do
    grep -q "Waiting for the build of this Qt" "$scratch/second.err" 2>/dev/null && break
    sleep 0.1
done
echo "end \$PPID \$(date +%s.%N)" >>"$scratch/apt.log"
exit 1
EOF
chmod +x "$scratch/bin/apt-get"

run() {
    PATH="$scratch/bin:$PATH" XDG_CACHE_HOME="$scratch/cache" "$root/scripts/windows-qt.sh" \
        >/dev/null 2>"$scratch/$1.err" || true
}
run first &
first=$!
# The second starts once the first is fetching.
for _ in $(seq 100); do
    [ -s "$scratch/apt.log" ] && break
    sleep 0.05
done
run second
wait "$first"

status=0
if ! grep -q "Waiting for the build of this Qt" "$scratch/second.err"; then
    echo "FAIL the second run did not wait for the first:" >&2
    sed 's/^/    /' "$scratch/second.err" >&2
    status=1
fi
# The apt-get runs, in the order they began and ended: each ends before the next begins.
order=$(sort -k3 -n "$scratch/apt.log" | cut -d' ' -f1 | tr '\n' ' ')
if [ "$order" != "start end start end " ]; then
    echo "FAIL the two builds overlapped: $order" >&2
    sed 's/^/    /' "$scratch/apt.log" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "ok   the second build waited for the first, and they did not overlap"
exit "$status"
