#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each from its seed corpus for a while.
#
# Usage: scripts/run_fuzz.sh [seconds per target, default 30] [build-dir, default build-fuzz]
# New inputs go to <build-dir>/corpus/<target> (the seeds in fuzz/corpus stay
# untouched); a crash leaves its input in <build-dir>/artifacts/<target>.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=${2:-build-fuzz}
. scripts/common.sh

cmake --preset fuzz -B "$build" -DCMAKE_CXX_COMPILER="${CXX:-clang++}"
cmake --build "$build" -j "$jobs"

# Sinks and pattern files are written into a scratch directory below TMPDIR.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=4:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
unset $(env | sed -n 's/^\(VEXIL_TEST_[A-Za-z_]*\)=.*/\1/p') 2>/dev/null || true

# The targets that write files work in a scratch directory: every path absolute.
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
seeds="$PWD/fuzz/corpus"

status=0
for target in command_line run_filter logger output_test_stream xml_escape; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  log="$build/fuzz_$target.log"
  echo "fuzz_$target: $seconds s"
  if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
       -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$seeds/$target" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$log" | sed 's/^/  /'
  else
    echo "  FAILED; see $log and $artifacts"
    status=1
  fi
done
exit $status
