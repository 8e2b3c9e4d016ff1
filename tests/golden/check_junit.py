#!/usr/bin/env python3
"""Checks the JUnit documents written by the golden cases three ways: well-formed
(xmllint), valid against the schema, and read by junitparser with the expected
counts and per-case results."""
import argparse
import os
import subprocess
import sys

try:
    from junitparser import Error, Failure, JUnitXml, Skipped, TestSuite
except ImportError:
    # The Debian package python3-junitparser installs for the system interpreter,
    # which may not be the one CMake found first.
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

P, F, E, S = "passed", "failure", "error", "skipped"

# case -> (file, {suite attribute: value}, {testcase name: result})
EXPECTED = {
    "log_junit_basic": ("junit.xml", dict(tests=5, skipped=2, errors=1, failures=1),
                        {"pass_case": P, "fail_case": F, "throw_case": E, "skipped_case": S, "off_case": S}),
    "log_junit_passed": ("junit.xml", dict(tests=2, skipped=0, errors=0, failures=0), {"first": P, "deep": P}),
    "log_junit_outside": ("junit.xml", dict(tests=2, skipped=0, errors=0, failures=0), {"first": P, "deep": P}),
    "log_junit_default_name": ("Master_Test_Suite.xml", dict(tests=2, skipped=0, errors=0, failures=0),
                               {"first": P, "deep": P}),
    "log_junit_build_info": ("junit.xml", dict(tests=2, skipped=0, errors=0, failures=0), {"first": P, "deep": P}),
    "log_junit_abort": ("junit.xml", dict(tests=2, skipped=1, errors=1, failures=0),
                        {"segv_case": E, "after_case": S}),
    "log_junit_suites": ("junit.xml", dict(tests=7, skipped=2, errors=0, failures=2),
                         {"fixture_suite-setup-teardown": E, "inner": S, "slow_case": E,
                          "slow_suite-timed-execution": E, "first": P, "second": P, "third": S}),
    "log_junit_no_test": ("junit.xml", dict(tests=1, errors=1, failures=0), {"test-setup": P}),
    "shard_xml_output": ("test.xml", dict(tests=7, skipped=6, errors=0, failures=0),
                         {"a1": P, "a2": S, "a3": S, "a4": S, "b1": S, "b2": S, "b3": S}),
    "log_sinks_three": ("junit.xml", dict(tests=5, skipped=2, errors=1, failures=1),
                        {"pass_case": P, "fail_case": F, "throw_case": E, "skipped_case": S, "off_case": S}),
}


def outcome(case):
    kinds = {type(r) for r in case.result}
    for k, name in ((Failure, F), (Error, E), (Skipped, S)):
        if k in kinds:
            return name
    return P


def check(path, schema, attrs, cases, build_info):
    problems = []
    for cmd in (["xmllint", "--noout", path], ["xmllint", "--noout", "--schema", schema, path]):
        r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if r.returncode != 0:
            problems.append(" ".join(cmd) + ": " + r.stdout.decode(errors="replace"))
    doc = JUnitXml.fromfile(path)
    suites = [doc] if isinstance(doc, TestSuite) else list(doc)
    if len(suites) != 1:
        return problems + ["expected one testsuite, found %d" % len(suites)]
    suite = suites[0]
    for k, v in attrs.items():
        if getattr(suite, k) != v:
            problems.append("testsuite %s is %r, expected %r" % (k, getattr(suite, k), v))
    seen = {c.name: outcome(c) for c in suite}
    if seen != cases:
        problems.append("test cases %r, expected %r" % (seen, cases))
    props = {p.name: p.value for p in suite.properties()} if build_info else {}
    if build_info:
        if set(props) != {"platform", "compiler", "stl", "vexil"} or not all(props.values()):
            problems.append("build properties %r" % props)
        elif props["vexil"].count(".") != 2:
            problems.append("version %r is not major.minor.patch" % props["vexil"])
    return problems


def check_documents(workdirs, schema, documents):
    """Checks each (case, file name, attributes, cases, build_info) in the case's
    work directory, printing every problem; True when all of them hold."""
    ok = True
    for case, name, attrs, cases, build_info in documents:
        path = os.path.join(workdirs, case, name)
        if not os.path.exists(path):
            print("%s: %s was not written (run golden.%s first)" % (case, name, case))
            ok = False
            continue
        if os.path.getsize(path) == 0:
            print("%s: %s is empty" % (case, name))
            ok = False
            continue
        problems = check(path, schema, attrs, cases, build_info)
        for p in problems:
            print("%s: %s" % (case, p))
        ok = ok and not problems
    return ok


def arguments():
    ap = argparse.ArgumentParser()
    ap.add_argument("--workdirs", required=True)
    ap.add_argument("--schema", required=True)
    return ap.parse_args()


def main():
    a = arguments()
    documents = [(case, name, attrs, cases, case == "log_junit_build_info")
                 for case, (name, attrs, cases) in sorted(EXPECTED.items())]
    return 0 if check_documents(a.workdirs, a.schema, documents) else 1


if __name__ == "__main__":
    sys.exit(main())
