#!/usr/bin/env bash
# Builds and runs the Bazel workspace of this directory: the add-on built by
# Bazel from the checkout against Debian's GoogleMock. Offline, as
# scripts/run_bazel.sh runs (which installs Bazel and its Java rules).
#
# Usage: addons/gmock/tests/bazel/run.sh [output-root]   (default: build-bazel-gmock)
set -eu
out=$(realpath -m "${1:-build-bazel-gmock}")
cd "$(dirname "$0")"
root=$(cd ../../../.. && pwd)
bazel_test() {
  bazel --output_user_root="$out" test "$@" --jobs=8 \
    --override_repository=rules_java=/usr/share/bazel/rules/java \
    --override_repository=rules_cc="$root/tests/bazel/offline/rules_cc" \
    --override_repository=remote_coverage_tools="$root/tests/bazel/offline/remote_coverage_tools" \
    --test_output=errors
}
bazel_test //:mocks --test_arg=--run_test=met
grep -q 'name="met"' bazel-testlogs/mocks/test.xml
rc=0
bazel_test //:mocks --test_arg=--run_test=unmet || rc=$?
[ "$rc" -ne 0 ] || { echo "an unmet expectation did not fail bazel test"; exit 1; }
grep -q 'Actual function call count doesn'"'"'t match EXPECT_CALL(s, put(2))' bazel-testlogs/mocks/test.xml ||
  { echo "the mock failure is not in test.xml"; exit 1; }
bazel --output_user_root="$out" shutdown
echo "bazel add-on tests passed"
