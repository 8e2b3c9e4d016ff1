#!/bin/sh
# A JUnit file is a whole document or absent: after _Exit in a test there is
# no file under its name (not an empty one, not an earlier run's), and a run
# that completes leaves a whole one and no temporary file.
# Usage: check_whole_junit.sh <gm_quick_end> <work dir>
set -u
module=$1
mkdir -p "$2" && cd "$2" || exit 1
rm -f ./*.xml ./*.part
failed=0
echo "<stale/>" > j.xml
"$module" --logger=JUNIT,all,j.xml > /dev/null 2>&1
rc=$?
[ "$rc" = 0 ] || { echo "FAILED: _Exit(0) gave rc $rc"; failed=1; }
[ ! -e j.xml ] || { echo "FAILED: j.xml left after _Exit:"; cat j.xml; failed=1; }
# The same under the default name: no quick_end.xml of any kind.
"$module" --log_format=JUNIT --log_sink=quick_end_default.xml > /dev/null 2>&1
[ ! -e quick_end_default.xml ] || { echo "FAILED: a default-format file left after _Exit"; failed=1; }
"$module" --logger=JUNIT,all,j.xml --run_test=first > /dev/null 2>&1
rc=$?
[ "$rc" = 0 ] || { echo "FAILED: the complete run gave rc $rc"; failed=1; }
xmllint --noout j.xml || { echo "FAILED: the complete run's document"; failed=1; }
grep -q '<testcase assertions="1" name="first"' j.xml || { echo "FAILED: first is missing:"; cat j.xml; failed=1; }
[ ! -e j.xml.part ] || { echo "FAILED: j.xml.part left by a complete run"; failed=1; }
exit $failed
