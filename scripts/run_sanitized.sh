#!/usr/bin/env bash
# Builds the library and the whole test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs it in parallel.
#
# The framework catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT itself and
# runs its handlers on its own alternate stack; the sanitizers are told to keep
# their hands off those signals and that stack, so that the tests exercise the
# framework's handling and not the sanitizer's. Any sanitizer report fails the
# test that produced it.
#
# Usage: scripts/run_sanitized.sh [build-dir]   (default: build-asan)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-asan}
. scripts/common.sh

cmake --preset asan -B "$build"
cmake --build "$build" -j "$jobs"

asan=(
  handle_segv=0 handle_sigbus=0 handle_sigfpe=0 handle_sigill=0 handle_abort=0
  allow_user_segv_handler=1   # let the framework install its handlers
  use_sigaltstack=0           # the framework's own alternate stack must be the one in force
  detect_leaks=1
  detect_stack_use_after_return=1
  check_initialization_order=1 strict_init_order=1
  strict_string_checks=1
  abort_on_error=0
)
ubsan=(
  print_stacktrace=1
  halt_on_error=1             # undefined behaviour fails the test
  suppressions="$PWD/scripts/ubsan.supp"
)
ASAN_OPTIONS=$(IFS=:; echo "${asan[*]}")
UBSAN_OPTIONS=$(IFS=:; echo "${ubsan[*]}")
export ASAN_OPTIONS UBSAN_OPTIONS

ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 120
echo "sanitized tests passed"
