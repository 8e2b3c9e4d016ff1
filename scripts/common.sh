# Sourced by the scripts: how many jobs to run, and checks that say what failed.
#
# VEXIL_JOBS lowers (or raises) the parallelism of builds and test runs; the
# default is one job per processor.
jobs=${VEXIL_JOBS:-$(nproc)}
case "$jobs" in '' | *[!0-9]* | 0) echo "VEXIL_JOBS must be a positive number, not '$jobs'" >&2; exit 2 ;; esac

# check "what must hold" command...: runs the command; when it fails, says
# which check failed and stops the script.
check() {
  local what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what" >&2
    echo "  command: $*" >&2
    exit 1
  fi
}

# check_count "what" expected command...: the command's output must be the
# expected number (of lines, files, tests) and nothing else.
check_count() {
  local what=$1 expected=$2 got
  shift 2
  got=$("$@") || true
  if [ "$got" != "$expected" ]; then
    echo "FAILED: $what: $expected expected, $got found" >&2
    echo "  command: $*" >&2
    exit 1
  fi
}

# check_output "what" pattern command...: a line of the command's output
# (standard output and error) must match the extended regular expression.
check_output() {
  local what=$1 pattern=$2 out
  shift 2
  out=$("$@" 2>&1) || true
  if ! printf '%s\n' "$out" | grep -Eq -- "$pattern"; then
    echo "FAILED: $what: no line matches /$pattern/ in:" >&2
    printf '%s\n' "$out" | sed 's/^/  | /' >&2
    exit 1
  fi
}

# Every failing command of a script under set -e names itself.
trap 'status=$?; [ $status -eq 0 ] || echo "FAILED (status $status) at ${BASH_SOURCE[0]}:${LINENO}: $BASH_COMMAND" >&2' ERR
