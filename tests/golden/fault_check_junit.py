#!/usr/bin/env python3
"""Checks the JUnit document of every fault golden case: well-formed, valid
against the schema, and read by junitparser with the counts and per-case
results that the fault implies."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_junit import E, F, P, S, arguments, check_documents  # noqa: E402

PLACES = ["body", "setup", "teardown", "global", "observer", "init", "precondition"]
FAULTS = ["exception", "null_read", "div_zero", "abort", "overflow", "timeout"]
CRITICAL = {"null_read", "overflow"}

ALL_PASSED = (dict(tests=3, skipped=0, errors=0, failures=0), {"before": P, "faulty": P, "after": P})


def expected(place, fault):
    """(testsuite attributes, {testcase name: result}) for one case."""
    if fault == "timeout" and place != "body":
        return ALL_PASSED  # fixtures, hooks and preconditions have no time limit
    if place in ("body", "setup", "teardown"):
        if fault == "timeout":  # timed out, not failed; a timed-out case still counts among the tests
            return dict(tests=3, skipped=0, errors=0, failures=1), {"before": P, "faulty": E, "after": P}
        if fault in CRITICAL:  # after never runs past a fatal error: skipped, not among the tests
            return dict(tests=3, skipped=1, errors=1, failures=0), {"before": P, "faulty": E, "after": S}
        return dict(tests=3, skipped=0, errors=1, failures=0), {"before": P, "faulty": E, "after": P}
    if place == "global":  # the set-up failed: nothing below the master suite ran
        return (dict(tests=4, skipped=3, errors=0, failures=0),
                {"vexil_test-setup-teardown": E, "before": S, "faulty": S, "after": S})
    if place == "observer":  # the tree never runs
        return dict(tests=1, errors=1, failures=0), {"test-setup": P}
    if place == "init":  # no run: the document of an incorrect set-up
        return dict(tests=1, errors=1, failures=0), {"test-setup": P}
    if place == "precondition":
        return dict(tests=3, skipped=1, errors=0, failures=0), {"before": P, "faulty": S, "after": P}
    raise ValueError(place)


# The edge cases: (testsuite attributes, {testcase name: result}).
EXTREMES = {
    "fault_long_message": (dict(tests=1, skipped=0, errors=1, failures=0), {"long": E}),
    "fault_nested": (dict(tests=1, skipped=0, errors=0, failures=1), {"deep": F}),
    "fault_many": (dict(tests=100000, skipped=0, errors=0, failures=0), {"c%d" % i: P for i in range(100000)}),
}


# Runs cut short or disturbed: (testsuite attributes, {testcase name: result}).
CUT_SHORT = (dict(tests=3, skipped=1, errors=1, failures=0), {"before": P, "faulty": E, "after": S})
TIMED_OUT = (dict(tests=3, skipped=0, errors=0, failures=1), {"before": P, "faulty": E, "after": P})
THREW = (dict(tests=3, skipped=0, errors=1, failures=0), {"before": P, "faulty": E, "after": P})
DISTURBED = {
    "fault_body_sigterm": CUT_SHORT,
    "fault_body_sigint": CUT_SHORT,
    "fault_body_sighup": CUT_SHORT,
    "fault_body_exit": CUT_SHORT,
    "fault_body_quick_exit": CUT_SHORT,
    "fault_body_block_segv": CUT_SHORT,
    "fault_memory_exhausted": CUT_SHORT,
    "fault_body_alarm_cancel": TIMED_OUT,
    "fault_body_ignore_alarm": TIMED_OUT,
    "fault_body_block_alarm": TIMED_OUT,
    "fault_body_what_throws": THREW,
    "fault_body_what_faults": THREW,
    "fault_body_what_null": THREW,
    "fault_body_no_throw_checks": (dict(tests=3, skipped=0, errors=0, failures=1),
                                   {"before": P, "faulty": F, "after": P}),
    "fault_body_fork_exit": ALL_PASSED,
    "fault_body_close_fds": ALL_PASSED,
    "fault_stdout_broken_pipe": ALL_PASSED,
    "fault_stdout_closed": ALL_PASSED,
    # The global fixture's tear-down error goes to the master suite's pseudo case.
    "fault_global_dtor_exception": (dict(tests=4, skipped=0, failures=0),
                                    {"vexil_test-setup-teardown": E, "before": P, "faulty": P, "after": P}),
}
# fault_body_sigkill leaves no JUnit document: it is written at the end of the run.


def main():
    a = arguments()
    documents = []
    for place in PLACES:
        for fault in FAULTS:
            attrs, cases = expected(place, fault)
            documents.append(("fault_%s_%s" % (place, fault), "junit.xml", attrs, cases, False))
    for case, (attrs, cases) in sorted(list(EXTREMES.items()) + list(DISTURBED.items())):
        documents.append((case, "junit.xml", attrs, cases, False))
    return 0 if check_documents(a.workdirs, a.schema, documents) else 1


if __name__ == "__main__":
    sys.exit(main())
