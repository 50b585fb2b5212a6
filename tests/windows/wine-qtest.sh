#!/bin/sh
# Runs a cross-built QtTest suite under Wine in the shared session (tests/support/winesession.py,
# on PYTHONPATH):
# wine-qtest.sh STATE-DIR SUITE.exe [ARGUMENTS...]. Wine's console output is not reliable
# for a test's report, so the suite writes it to a file, which is then shown.
set -u
state=$1
shift
suite=$1
shift
report=$(mktemp "${TMPDIR:-/tmp}/wine-qtest.XXXXXX")
python3 -m winesession run "$state" wine "$suite" "$@" -o "$report,txt" \
    >/dev/null 2>&1
status=$?
cat "$report"
# A suite that stopped before its report was written failed, whatever its exit code.
grep -q '^Totals:' "$report" || status=1
rm -f "$report"
exit $status
