#!/usr/bin/env python3
"""Checks the JUnit documents of the GoogleMock add-on's golden cases: well
formed, valid against the schema, read by junitparser with the expected counts
and per-case results, and with one failure element per failed check."""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from check_junit import F, P, S, check  # noqa: E402
from junitparser import Failure, JUnitXml, TestSuite  # noqa: E402

# case -> (file, {suite attribute: value}, {testcase name: result}, {testcase name: failure elements})
EXPECTED = {
    "gmock_junit": ("junit.xml", dict(tests=2, skipped=0, errors=0, failures=1),
                    {"mock_fails": F, "mock_passes": P}, {"mock_fails": 2, "mock_passes": 0}),
    "gmock_threads_counts": ("junit.xml", dict(tests=5, skipped=4, errors=0, failures=1),
                             {"one": S, "failures": F, "made": S, "destroyed": S, "never_deleted": S},
                             {"failures": 18}),
}


def failure_counts(path):
    doc = JUnitXml.fromfile(path)
    suite = doc if isinstance(doc, TestSuite) else list(doc)[0]
    return {c.name: sum(1 for r in c.result if isinstance(r, Failure)) for c in suite}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--workdirs", required=True)
    ap.add_argument("--schema", required=True)
    a = ap.parse_args()
    failed = False
    for case, (name, attrs, cases, failures) in sorted(EXPECTED.items()):
        path = os.path.join(a.workdirs, case, name)
        if not os.path.exists(path):
            print("%s: %s was not written (run golden.%s first)" % (case, name, case))
            failed = True
            continue
        problems = check(path, a.schema, attrs, cases, False)
        counts = failure_counts(path)
        for c, n in failures.items():
            if counts.get(c) != n:
                problems.append("testcase %s has %r failure elements, expected %d" % (c, counts.get(c), n))
        for p in problems:
            print("%s: %s" % (case, p))
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
