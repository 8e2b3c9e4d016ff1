#!/usr/bin/env bash
# Builds the library with Bazel from this checkout and runs the consumer
# workspace in tests/bazel/consumer: a cc_test of 7 cases in 3 shards, the
# --test_filter of Bazel, and a failing test. Offline: rules_java comes from
# Debian's package, rules_cc and the coverage tools from tests/bazel/offline.
#
# Usage: scripts/run_bazel.sh [output-root]   (default: build-bazel)
set -eu
out=$(realpath -m "${1:-build-bazel}")
cd "$(dirname "$0")/.."
root=$PWD
. scripts/common.sh
bash scripts/deps.sh --bazel
cd tests/bazel/consumer
bazel_test() {
  bazel --output_user_root="$out" test "$@" --jobs="$jobs" \
    --override_repository=rules_java=/usr/share/bazel/rules/java \
    --override_repository=rules_cc="$root/tests/bazel/offline/rules_cc" \
    --override_repository=remote_coverage_tools="$root/tests/bazel/offline/remote_coverage_tools" \
    --test_output=errors
}
# The cases that ran (a testcase without <skipped/>) in each shard's test.xml,
# one line per file. With --own-only, a shard must list nothing else: the
# other shards' cases are theirs to report.
ran() {
  python3 - "$@" <<'PY'
import sys, xml.etree.ElementTree as ET
own_only = sys.argv[1] == "--own-only"
for path in sys.argv[2 if own_only else 1:]:
    root = ET.parse(path).getroot()
    assert root.tag == "testsuite", path
    cases = list(root.iter("testcase"))
    assert not own_only or all(c.find("skipped") is None for c in cases), path + " lists other cases"
    print(" ".join(sorted(c.get("classname", "") + "/" + c.get("name") for c in cases if c.find("skipped") is None)))
PY
}
logs=bazel-testlogs/sharded

bazel_test //:sharded
shards=$(ran --own-only $logs/shard_1_of_3/test.xml $logs/shard_2_of_3/test.xml $logs/shard_3_of_3/test.xml)
echo "$shards"
all=$(echo $shards | tr ' ' '\n' | sort)
[ "$all" = "$(printf 'alpha/a1\nalpha/a2\nalpha/a3\nalpha/a4\nbeta/b1\nbeta/b2\nbeta/b3')" ] || { echo "not a partition of the 7 cases"; exit 1; }
for i in 1 2 3; do [ -n "$(ran $logs/shard_${i}_of_3/test.xml)" ] || { echo "shard $i ran nothing"; exit 1; }; done

bazel_test //:sharded --test_filter=beta/b2
[ "$(ran $logs/shard_1_of_3/test.xml $logs/shard_2_of_3/test.xml $logs/shard_3_of_3/test.xml | tr -s ' \n' ' ' | sed 's/^ //;s/ $//')" = "beta/b2" ] ||
  { echo "--test_filter=beta/b2 did not run exactly that case"; exit 1; }

rc=0
bazel_test //:failing || rc=$?
[ "$rc" -ne 0 ] || { echo "a failing case did not fail bazel test"; exit 1; }
grep -q '<failure' bazel-testlogs/failing/test.xml || { echo "the failure is not in test.xml"; exit 1; }
bazel --output_user_root="$out" shutdown
echo "bazel tests passed"
