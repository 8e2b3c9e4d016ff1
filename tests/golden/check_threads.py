#!/usr/bin/env python3
"""Runs the threads module repeatedly and checks what several threads produced:
exact counts in the results report, every log entry whole and carrying its own
thread's context, and well-formed XML and JUnit documents; then each worker
fault: documents complete, the case failed with the fault's description, the
process ended by the signal."""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import xml.etree.ElementTree as ET

THREADS = 9  # eight workers and the body's own thread

# count/<case>: (assertions passed, assertions failed, warnings failed, aborted)
EXPECTED_COUNTS = {
    "passing": (9 * 100000, 0, 0, False),
    "failing": (0, 9 * 500, 0, False),
    "tools": (9 * 10, 9 * 10, 9 * 10, False),
    "require_caught": (0, 8, 0, True),
}

FAILING = re.compile(r'^threads\.cpp:80: error: in "count/failing": check t == -1 has failed \[(\d) != -1\]$')
TOOLS_ERROR = re.compile(r'^threads\.cpp:94: error: in "count/tools": error from thread (\d)$')
TOOLS_MESSAGE = re.compile(r"^message from thread (\d)$")
TOOLS_WARNING = 'threads.cpp:92: warning: in "count/tools": condition t < 0 is not satisfied'
REQUIRE = re.compile(r'^threads\.cpp:106: fatal error: in "count/require_caught": critical check t < 0 has failed$')

problems = []


def fail(run, what):
    problems.append("run %d: %s" % (run, what))


def run_module(cmd, workdir, timeout=300):
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    env = {k: v for k, v in os.environ.items() if not k.startswith("VEXIL_TEST_")}
    return subprocess.run(cmd, cwd=workdir, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=timeout)


def check_report(run, path):
    root = ET.parse(path).getroot()
    seen = set()
    for tc in root.iter("TestCase"):
        name = tc.get("name")
        if name not in EXPECTED_COUNTS:
            continue
        seen.add(name)
        passed, failed, warned, aborted = EXPECTED_COUNTS[name]
        got = (int(tc.get("assertions_passed")), int(tc.get("assertions_failed")), int(tc.get("warnings_failed")),
               tc.get("result") == "aborted")
        if got != (passed, failed, warned, aborted):
            fail(run, "report of %s: (passed, failed, warnings, aborted) = %s, expected %s"
                 % (name, got, (passed, failed, warned, aborted)))
    if seen != set(EXPECTED_COUNTS):
        fail(run, "report lacks cases %s" % sorted(set(EXPECTED_COUNTS) - seen))
    suite = [s for s in root.iter("TestSuite") if s.get("name") == "count"]
    total = sum(c[0] for c in EXPECTED_COUNTS.values()), sum(c[1] for c in EXPECTED_COUNTS.values())
    if not suite or (int(suite[0].get("assertions_passed")), int(suite[0].get("assertions_failed"))) != total:
        fail(run, "suite totals differ from %s" % (total,))


def check_hrf(run, text):
    """Every line belongs to a whole entry; each failure's context names its own thread."""
    lines = text.split("\n")
    failing = [0] * THREADS
    errors = [0] * THREADS
    messages = [0] * THREADS
    warnings = requires = 0
    i = 0
    while i < len(lines):
        line = lines[i]
        m = FAILING.match(line)
        if m:
            t = int(m.group(1))
            ctx = lines[i + 1:i + 3]
            if ctx != ["Failure occurred in a following context:", "    worker %d" % t]:
                fail(run, "failure of thread %d at line %d carries %r" % (t, i + 1, ctx))
            failing[t] += 1
            i += 3
            continue
        m = TOOLS_ERROR.match(line)
        if m:
            errors[int(m.group(1))] += 1
        elif TOOLS_MESSAGE.match(line):
            messages[int(TOOLS_MESSAGE.match(line).group(1))] += 1
        elif line == TOOLS_WARNING:
            warnings += 1
        elif REQUIRE.match(line):
            requires += 1
        elif line not in ("", "Running 4 test cases..."):
            fail(run, "unexpected log line %d: %r" % (i + 1, line))
        i += 1
    if failing != [500] * THREADS:
        fail(run, "failed checks per thread: %s" % failing)
    if errors != [10] * THREADS or messages != [10] * THREADS or warnings != 10 * THREADS:
        fail(run, "tools per thread: errors %s, messages %s, warnings %d" % (errors, messages, warnings))
    if requires != 8:
        fail(run, "%d failed REQUIREs logged" % requires)


def check_xml_log(run, path, errors_expected, infos_expected):
    root = ET.parse(path).getroot()
    errors = len(root.findall(".//Error")) + len(root.findall(".//FatalError"))
    infos = len(root.findall(".//Info"))
    if (errors, infos) != (errors_expected, infos_expected):
        fail(run, "%s: %d error and %d info entries, expected %d and %d"
             % (os.path.basename(path), errors, infos, errors_expected, infos_expected))
    for e in root.iter("Error"):
        frames = [f.text for f in e.iter("Frame")]
        m = re.match(r"check t == -1 has failed \[(\d) != -1\]", e.text or "")
        if m and frames != ["worker " + m.group(1)]:
            fail(run, "XML failure of thread %s carries %s" % (m.group(1), frames))


def check_junit(run, path, failing_cases):
    root = ET.parse(path).getroot()
    failed = {tc.get("name") for tc in root.iter("testcase")
              if tc.find("failure") is not None or tc.find("error") is not None}
    if failed != failing_cases:
        fail(run, "%s: failed test cases %s, expected %s" % (os.path.basename(path), sorted(failed),
                                                             sorted(failing_cases)))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--module", required=True)
    ap.add_argument("--workdir", required=True)
    ap.add_argument("--runs", type=int, default=5)
    a = ap.parse_args()

    for run in range(1, a.runs + 1):
        wd = os.path.join(a.workdir, "count%d" % run)
        proc = run_module([a.module, "--run_test=count", "--color_output=no", "--report_format=XML",
                           "--report_level=detailed", "--report_sink=report.xml",
                           "--logger=HRF,message,stdout:XML,message,log.xml:JUNIT,error,junit.xml"], wd)
        if proc.returncode != 201:
            fail(run, "exit code %d, expected 201; stderr: %s" % (proc.returncode, proc.stderr.decode()[-2000:]))
        check_report(run, os.path.join(wd, "report.xml"))
        check_hrf(run, proc.stdout.decode())
        check_xml_log(run, os.path.join(wd, "log.xml"), 9 * 500 + 9 * 10 + 8, 0)
        check_junit(run, os.path.join(wd, "junit.xml"), {"failing", "tools", "require_caught"})

    # Passed entries of several threads, all logged: each one whole in the XML log.
    wd = os.path.join(a.workdir, "tools_all")
    proc = run_module([a.module, "--run_test=count/tools", "--color_output=no", "--log_format=XML",
                       "--log_level=all", "--log_sink=log.xml"], wd)
    check_xml_log(0, os.path.join(wd, "log.xml"), 9 * 10, 9 * 10)

    # Faults on a worker while the body waits in join().
    descriptions = {
        "null_read": (signal.SIGSEGV, "memory access violation at address: 0x00000000: no mapping at fault address"),
        "throw": (signal.SIGABRT, "signal: SIGABRT (application abort requested)"),
        "require": (signal.SIGABRT, "signal: SIGABRT (application abort requested)"),
    }
    for fault, (sig, text) in descriptions.items():
        wd = os.path.join(a.workdir, "fault_" + fault)
        proc = run_module([a.module, "--run_test=faults", "--color_output=no", "--report_format=XML",
                           "--report_level=detailed", "--report_sink=report.xml",
                           "--logger=HRF,error,stdout:XML,all,log.xml:JUNIT,error,junit.xml", "--", fault], wd,
                          timeout=60)
        where = "fault " + fault
        if proc.returncode != -sig:
            fail(0, "%s: exit status %d, expected death by signal %d" % (where, proc.returncode, sig))
        try:
            junit = ET.parse(os.path.join(wd, "junit.xml")).getroot()
            log = ET.parse(os.path.join(wd, "log.xml")).getroot()
            report = ET.parse(os.path.join(wd, "report.xml")).getroot()
        except (ET.ParseError, OSError) as e:
            fail(0, "%s: incomplete document: %s" % (where, e))
            continue
        faulty = [tc for tc in junit.iter("testcase") if tc.get("name") == "faulty"]
        if not faulty or faulty[0].find("error") is None or text not in (faulty[0].find("error").text or ""):
            fail(0, "%s: JUnit does not report the fault on faulty" % where)
        if text not in "".join(e.text or "" for e in log.iter("Exception")):
            fail(0, "%s: XML log lacks the fault" % where)
        results = {tc.get("name"): tc.get("result") for tc in report.iter("TestCase")}
        if results.get("faulty") != "aborted" or results.get("before") != "passed" or \
                results.get("after") not in ("skipped", None):
            fail(0, "%s: report results %s" % (where, results))

    if problems:
        print("\n".join(problems))
        return 1
    print("threads: %d runs checked" % a.runs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
