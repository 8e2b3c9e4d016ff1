#!/usr/bin/env bash
# Builds the library and the thread tests with ThreadSanitizer and runs them.
# Any report fails the run.
#
# The framework handles SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT itself;
# TSan is told to leave them to it. A fault on a worker thread is reported
# from inside the signal handler on purpose (the process ends right after), so
# TSan's check for signal-unsafe calls in handlers is off.
#
# Usage: scripts/run_tsan.sh [build-dir]   (default: build-tsan)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-tsan}
. scripts/common.sh

cmake --preset tsan -B "$build"
cmake --build "$build" -j "$jobs" --target vexil_test gm_threads

tsan=(
  halt_on_error=1 exitcode=66       # a report fails the test that produced it
  handle_segv=0 handle_sigbus=0 handle_sigfpe=0 handle_sigill=0 handle_abort=0
  report_signal_unsafe=0
  second_deadlock_stack=1
)
TSAN_OPTIONS=$(IFS=:; echo "${tsan[*]}")
export TSAN_OPTIONS

ctest --test-dir "$build" -L threads -j "$jobs" --output-on-failure --timeout 600
echo "thread-sanitized tests passed"
