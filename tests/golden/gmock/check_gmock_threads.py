#!/usr/bin/env python3
"""Runs the workers case of gm_gmock_threads many times, several at once: nine
threads fail mock expectations and pass matcher checks together. Every run
must give the exact report, a log made of the 18 whole entries and nothing
else, and a JUnit document with 18 failure elements."""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

CASE = 'error: in "workers/failures": '
# Nine of each, in any order.
ENTRIES = {
    "gmock_threads.cpp:21: " + CASE +
    "Actual function call count doesn't match EXPECT_CALL(unsatisfied, add(_))...\n"
    "         Expected: to be called 3 times\n"
    "           Actual: called twice - unsatisfied and active\n": 9,
    "gmock_threads.cpp:23: " + CASE +
    "Mock function called more times than expected - returning directly.\n"
    "    Function call: reset()\n"
    "         Expected: to be called once\n"
    "           Actual: called twice - over-saturated and active\n": 9,
}


def one_run(module, workdir, report):
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    proc = subprocess.run([module, "--run_test=workers", "--color_output=no", "--report_level=detailed",
                           "--report_sink=stdout", "--logger=HRF,error,log.txt:JUNIT,error,junit.xml"],
                          cwd=workdir, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    problems = []
    if proc.returncode != 201:
        problems.append("exit code %d" % proc.returncode)
    if proc.stdout.decode() != report:
        problems.append("report:\n" + proc.stdout.decode())
    if proc.stderr:
        problems.append("standard error:\n" + proc.stderr.decode())
    log = open(os.path.join(workdir, "log.txt"), encoding="utf-8").read()
    # The log starts with the count line; every entry starts with the file name.
    head, _, body = log.partition("\n")
    if head != "Running 1 test case...":
        problems.append("log starts with %r" % head)
    entries = {}
    for e in re.split(r"(?m)^(?=gmock_threads\.cpp:)", body):
        if e:
            entries[e] = entries.get(e, 0) + 1
    if entries != ENTRIES:
        problems.append("log entries:\n" + "".join("%d x %r\n" % (n, e) for e, n in entries.items()))
    junit = open(os.path.join(workdir, "junit.xml"), encoding="utf-8").read()
    if junit.count('<failure message="failure" type="assertion error">') != 18:
        problems.append("junit.xml has %d failure elements" % junit.count("<failure "))
    if subprocess.run(["xmllint", "--noout", os.path.join(workdir, "junit.xml")]).returncode != 0:
        problems.append("junit.xml is not well formed")
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--module", required=True)
    ap.add_argument("--report", required=True, help="the expected report (expected/gmock/gmock_threads_counts.out)")
    ap.add_argument("--workdir", required=True)
    ap.add_argument("--runs", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=4)
    a = ap.parse_args()
    report = open(a.report, encoding="utf-8").read()
    module = os.path.abspath(a.module)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        runs = [pool.submit(one_run, module, os.path.join(a.workdir, str(i)), report) for i in range(a.runs)]
        for i, r in enumerate(runs):
            problems = r.result()
            if problems:
                failed += 1
                print("run %d:\n%s" % (i, "\n".join(problems)))
    print("%d of %d runs failed" % (failed, a.runs))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
