#!/usr/bin/env python3
"""Runs one module built with the light header and the same source built with
the umbrella, with the same arguments, and requires the same exit code, the
same standard output and error and the same written files (after the
scrubbing of times that the golden runner does)."""
import argparse
import difflib
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_golden import scrub  # noqa: E402


def run(exe, args, files):
    with tempfile.TemporaryDirectory() as wd:
        env = dict(os.environ)
        for k in [k for k in env if k.startswith("VEXIL_TEST_")]:
            del env[k]
        proc = subprocess.run([exe, "--color_output=no"] + args, cwd=wd, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)
        got = {"rc": str(proc.returncode), "stdout": proc.stdout.decode(), "stderr": proc.stderr.decode()}
        for f in files:
            path = os.path.join(wd, f)
            got[f] = open(path).read() if os.path.exists(path) else "<missing>"
    return {k: scrub(v) for k, v in got.items()}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--light", required=True)
    ap.add_argument("--umbrella", required=True)
    ap.add_argument("--file", action="append", default=[])
    ap.add_argument("args", nargs=argparse.REMAINDER)
    a = ap.parse_args()
    args = a.args[1:] if a.args[:1] == ["--"] else a.args
    light = run(a.light, args, a.file)
    umbrella = run(a.umbrella, args, a.file)
    ok = True
    for key in umbrella:
        if light[key] != umbrella[key]:
            ok = False
            sys.stdout.writelines(difflib.unified_diff(umbrella[key].splitlines(True), light[key].splitlines(True),
                                                       "umbrella " + key, "light " + key))
    # A comparison of two empty outputs would show nothing.
    if not umbrella["stdout"] and not umbrella["stderr"] and not any(umbrella[f] for f in a.file):
        print("the umbrella module printed nothing")
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
