#!/usr/bin/env bash
# Builds the library and runs the bundled example test module.
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh
. scripts/common.sh
cmake --preset example -B build -DVEXIL_TEST_BUILD_TESTS=OFF
cmake --build build -j "$jobs"
./build/examples/example_tests --log_level=unit_scope --report_level=short
