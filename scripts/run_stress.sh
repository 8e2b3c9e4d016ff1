#!/usr/bin/env bash
# Stress check of interrupted runs: time-outs in a failing loop and in an
# allocating body, SIGTERM/SIGINT/SIGHUP at random moments, exit() on a
# worker, a thread outliving the run. Each run is repeated several at once and
# bounded by a time limit (a hang fails); every document must be well-formed
# and the exit status true. See tests/stress/stress.py.
#
# Usage: scripts/run_stress.sh [size] [builds]
#   size    scales the number of runs (default 10: about 540 runs per build;
#           1 is a quick check)
#   builds  comma-separated among plain, asan (address,undefined), tsan
#           (default: all three); name:dir uses a build directory configured
#           already with that sanitizer (only the stress module is built there)
# Build directories: build-stress, build-stress-asan, build-stress-tsan.
set -eu
cd "$(dirname "$0")/.."
. scripts/common.sh
size=${1:-10}
builds=${2:-plain,asan,tsan}
# Runs at once (VEXIL_JOBS sets the build's parallelism).
runs=${VEXIL_STRESS_JOBS:-6}
command -v xmllint >/dev/null || apt-get install -y libxml2-utils

build() {  # dir sanitize
  if [ -n "$given" ]; then
    check "$1 is configured with VEXIL_TEST_SANITIZE=$2" \
      grep -qx "VEXIL_TEST_SANITIZE:STRING=$2" "$1/CMakeCache.txt"
  else
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXIL_TEST_WERROR=ON \
      -DVEXIL_TEST_BUILD_TESTS=ON -DVEXIL_TEST_SANITIZE="$2" >/dev/null
  fi
  cmake --build "$1" -j "$jobs" --target vexil_test gm_stress_interruptions
}

stress() {  # dir limit-per-run
  # The whole check is bounded too: a driver that itself hangs fails.
  timeout 900 python3 tests/stress/stress.py --module "$1/tests/golden/gm_stress_interruptions" \
    --size "$size" --jobs "$runs" --limit "$2" --workdir "$1/stress-work"
}

IFS=, read -r -a chosen <<<"$builds"
for choice in "${chosen[@]}"; do
  b=${choice%%:*}
  given=
  [ "$b" = "$choice" ] || given=${choice#*:}
  case $b in
  plain)
    dir=${given:-build-stress}
    build "$dir" ""
    stress "$dir" 30
    ;;
  asan)
    dir=${given:-build-stress-asan}
    build "$dir" address,undefined
    # The framework's own handlers and stack are under test; the runs that are
    # cut short abandon memory on purpose (a jump, exit(), a detached thread).
    ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:allow_user_segv_handler=1:use_sigaltstack=0:detect_leaks=0 \
      UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      stress "$dir" 60
    ;;
  tsan)
    dir=${given:-build-stress-tsan}
    build "$dir" thread
    TSAN_OPTIONS=halt_on_error=1:exitcode=66:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:second_deadlock_stack=1 \
      stress "$dir" 120
    ;;
  *)
    echo "unknown build: $b" >&2
    exit 2
    ;;
  esac
done
echo "stress check passed: $builds"
