#!/bin/sh
# Sinks whose documents do not arrive: a full standard output or error, a
# standard stream that is the file of another sink, a file removed or replaced
# during the run. Each ends with rc 200 and one line saying so.
# Usage: check_sinks.sh <gm_sink_troubles> <work dir>
set -u
module=$1
mkdir -p "$2" && cd "$2" || exit 1
failed=0
expect() {  # <what> <rc> <expected stderr line> <actual rc>
    if [ "$4" != "$2" ] || ! grep -qxF "$3" err.txt; then
        echo "FAILED: $1: rc $4 (expected $2), stderr:"; cat err.txt; failed=1
    fi
}
rm -f ./*.txt
"$module" --color_output=no -- keep none > /dev/full 2> err.txt
expect "standard output full" 200 "writing to the standard output failed" $?
"$module" --color_output=no --log_sink=log.txt --report_level=detailed -- keep none 2> /dev/full
rc=$?; [ "$rc" = 200 ] || { echo "FAILED: standard error full: rc $rc"; failed=1; }
"$module" --color_output=no --log_sink=same.txt --report_sink=stdout -- keep none > same.txt 2> err.txt
expect "log file as standard output" 200 'Test setup error: the file "same.txt" is named by two sinks (also as "stdout")' $?
"$module" --color_output=no --report_sink=report.txt -- keep none > report.txt 2> err.txt
expect "report file as standard output" 200 'Test setup error: the file "report.txt" is named by two sinks (also as "stdout")' $?
"$module" --color_output=no --log_sink=err.txt -- keep none 2> err.txt
expect "log file as standard error" 200 'Test setup error: the file "err.txt" is named by two sinks (also as "stderr")' $?
# Standard error is the log file, but the report goes elsewhere: nothing shared.
"$module" --color_output=no --log_sink=log3.txt --report_sink=report3.txt -- keep none 2> log3.txt
rc=$?; [ "$rc" = 0 ] || { echo "FAILED: separate sinks: rc $rc"; failed=1; }
"$module" --color_output=no --log_sink=removed.txt -- remove removed.txt 2> err.txt
expect "log file removed" 200 'the file "removed.txt" was removed or replaced during the run: what was written to it is lost' $?
"$module" --color_output=no --report_sink=replaced.txt -- replace replaced.txt > /dev/null 2> err.txt
expect "report file replaced" 200 'the file "replaced.txt" was removed or replaced during the run: what was written to it is lost' $?
[ "$(cat replaced.txt)" = replaced ] || { echo "FAILED: the test's own file was overwritten"; failed=1; }
exit $failed
