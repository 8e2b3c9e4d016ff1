#!/usr/bin/env python3
"""Runs the random_draws suite of the data module several times, without a
shuffle seed and with two different ones, and checks the values its random
datasets gave: the same on every run, within their bounds, the same for two
datasets with the same arguments, different under another seed. The values
themselves come from the standard library's distributions, so none is written
down here."""
import argparse
import os
import re
import shutil
import subprocess
import sys

SAMPLE = re.compile(r"^sample (\w+) (\d+) (\S+)$", re.M)
BOUNDS = {"ints": (-3, 3), "reals": (0.25, 0.5), "wide": (0, 1000000), "wide_again": (0, 1000000),
          "wide_seeded": (0, 1000000)}
PER_DATASET = 5

problems = []


def run(module, workdir, extra):
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    env = {k: v for k, v in os.environ.items() if not k.startswith("VEXIL_TEST_")}
    cmd = [module, "--color_output=no", "--run_test=random_draws", "--log_level=message"] + extra
    proc = subprocess.run(cmd, cwd=workdir, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    out, err = proc.stdout.decode(), proc.stderr.decode()
    label = " ".join(extra) or "no shuffle"
    if proc.returncode != 0 or "*** No errors detected" not in err:
        problems.append("%s: exit code %d\n%s%s" % (label, proc.returncode, out, err))
    values = {}
    for name, index, text in SAMPLE.findall(out):
        key = (name, int(index))
        if key in values:
            problems.append("%s: sample %s %s logged twice" % (label, name, index))
        values[key] = float(text) if name == "reals" else int(text)
    expected_keys = {(n, i) for n in BOUNDS for i in range(PER_DATASET)}
    if set(values) != expected_keys:
        problems.append("%s: samples %s, expected %s" % (label, sorted(values), sorted(expected_keys)))
    return label, out, values


def series(values, name):
    return [values.get((name, i)) for i in range(PER_DATASET)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--module", required=True)
    ap.add_argument("--workdir", required=True)
    a = ap.parse_args()

    runs = [run(a.module, os.path.join(a.workdir, "run%d" % n), extra)
            for n, extra in enumerate([[], ["--random=7"], ["--random=8"]])]

    for label, out, _ in runs[1:]:
        seed = label.split("=")[1]
        if "Test cases order is shuffled using seed: %s" % seed not in out:
            problems.append("%s: the run was not shuffled with seed %s" % (label, seed))

    first_label, _, first = runs[0]
    for label, _, values in runs[1:]:
        if values != first:
            problems.append("%s gave other values than %s:\n  %s\n  %s" % (label, first_label, values, first))

    for name, (low, high) in BOUNDS.items():
        drawn = series(first, name)
        if any(v is None or not low <= v <= high for v in drawn):
            problems.append("%s: %s outside [%s, %s]" % (name, drawn, low, high))
        # A generator stuck on one value would pass the bounds.
        if len(set(drawn)) < 2:
            problems.append("%s: every sample is %s" % (name, drawn[0]))
    if series(first, "wide") != series(first, "wide_again"):
        problems.append("two datasets with the same arguments differ: %s and %s"
                        % (series(first, "wide"), series(first, "wide_again")))
    if series(first, "wide") == series(first, "wide_seeded"):
        problems.append("seed 42 gave the values of the default seed: %s" % series(first, "wide"))

    for p in problems:
        sys.stdout.write(p + "\n")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
