#!/usr/bin/env python3
"""Starts several processes of one module at once, each with a JUnit logger on
its default file name, in one empty folder: each must get a file of its own,
and every file must be a whole JUnit document."""
import argparse
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--module", required=True)
    ap.add_argument("--workdir", required=True)
    ap.add_argument("--processes", type=int, default=8)
    ap.add_argument("--rounds", type=int, default=5)
    a = ap.parse_args()
    problems = []
    for r in range(a.rounds):
        wd = os.path.join(a.workdir, "round%d" % r)
        shutil.rmtree(wd, ignore_errors=True)
        os.makedirs(wd)
        procs = [subprocess.Popen([a.module, "--logger=JUNIT", "--", "body", "none"], cwd=wd,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                 for _ in range(a.processes)]
        codes = [p.wait(timeout=60) for p in procs]
        if any(codes):
            problems.append("round %d: exit codes %s" % (r, codes))
        files = sorted(f for f in os.listdir(wd) if f.endswith(".xml"))
        expected = sorted(["Master_Test_Suite.xml"] +
                          ["Master_Test_Suite_%d.xml" % i for i in range(a.processes - 1)])
        if files != expected:
            problems.append("round %d: files %s, expected %s" % (r, files, expected))
        for f in files:
            try:
                root = ET.parse(os.path.join(wd, f)).getroot()
                if root.tag != "testsuite" or len(root.findall("testcase")) != 3:
                    problems.append("round %d: %s is not the module's document" % (r, f))
            except ET.ParseError as e:
                problems.append("round %d: %s is malformed: %s" % (r, f, e))
    if problems:
        print("\n".join(problems))
        return 1
    print("%d rounds of %d processes: one whole document each" % (a.rounds, a.processes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
