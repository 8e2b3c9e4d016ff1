#!/usr/bin/env bash
# Builds the library and runs the bundled example test module.
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVEXIL_TEST_BUILD_EXAMPLES=ON -DVEXIL_TEST_BUILD_TESTS=OFF
cmake --build build -j "$(nproc)"
./build/examples/example_tests --log_level=unit_scope --report_level=short
