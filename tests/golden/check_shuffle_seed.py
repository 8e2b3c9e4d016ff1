#!/usr/bin/env python3
"""A shuffled run whose seed came from the time can be replayed: with no log
that shows the seed line, it goes once to standard error; replaying with
--random=<seed> gives the same order; a given seed adds nothing there; the
JUnit document of a shuffled run records the seed as the property random_seed
and stays valid against the schema. The seed itself comes from the clock, so
none is written down here."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

SEED_LINE = re.compile(r"^Test cases order is shuffled using seed: ([0-9]+)$", re.M)
CASES = ["c%02d" % i for i in range(1, 13)]
problems = []


def run(a, name, extra):
    d = os.path.join(a.workdir, name)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    env = {k: v for k, v in os.environ.items() if not k.startswith("VEXIL_TEST_")}
    p = subprocess.run([a.module, "--color_output=no"] + extra, cwd=d, env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    out, err = p.stdout.decode(), p.stderr.decode()
    if p.returncode != 0:
        problems.append("%s: exit code %d\n%s%s" % (name, p.returncode, out, err))
    order = [l for l in out.splitlines() if l in CASES]
    if sorted(order) != CASES:
        problems.append("%s: the cases that ran: %s" % (name, order))
    return d, out, err, order


def junit_seed(path, name):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        problems.append("%s: %s" % (name, e))
        return None
    v = subprocess.run(["xmllint", "--noout", "--schema", SCHEMA, path], stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT)
    if v.returncode != 0:
        problems.append("%s: not valid against the schema:\n%s" % (name, v.stdout.decode()))
    seeds = [p.get("value") for p in root.iter("property") if p.get("name") == "random_seed"]
    if len(seeds) > 1:
        problems.append("%s: %d random_seed properties" % (name, len(seeds)))
    return seeds[0] if seeds else None


def main():
    global SCHEMA
    ap = argparse.ArgumentParser()
    ap.add_argument("--module", required=True)
    ap.add_argument("--workdir", required=True)
    ap.add_argument("--schema", required=True)
    a = ap.parse_args()
    SCHEMA = a.schema

    # Time-seeded, the log at its default level: the seed once on standard error, nowhere else.
    d, out, err, drawn_order = run(a, "drawn", ["--random=1", "--logger=HRF,error,stdout:JUNIT,error,j.xml"])
    seeds = SEED_LINE.findall(err)
    if len(seeds) != 1:
        problems.append("drawn: %d seed lines on standard error:\n%s" % (len(seeds), err))
        seed = None
    else:
        seed = seeds[0]
    if SEED_LINE.search(out):
        problems.append("drawn: the seed line reached standard output:\n" + out)
    if seed and junit_seed(os.path.join(d, "j.xml"), "drawn") != seed:
        problems.append("drawn: the JUnit document does not record seed %s" % seed)

    if seed:
        # The same seed given again: the same order, and nothing more on standard error.
        d, out, err, replayed = run(a, "replayed", ["--random=" + seed, "--logger=HRF,error,stdout:JUNIT,error,j.xml"])
        if replayed != drawn_order:
            problems.append("replayed with %s: %s, the drawn run: %s" % (seed, replayed, drawn_order))
        if SEED_LINE.search(err):
            problems.append("replayed: a given seed was written to standard error:\n" + err)
        if junit_seed(os.path.join(d, "j.xml"), "replayed") != seed:
            problems.append("replayed: the JUnit document does not record seed %s" % seed)

    # A log that shows the line: standard error stays as it was.
    _, out, err, _ = run(a, "logged", ["--random=1", "--log_level=message"])
    if len(SEED_LINE.findall(out)) != 1 or SEED_LINE.search(err):
        problems.append("logged: the seed line should be in the log only\n--- out\n%s--- err\n%s" % (out, err))

    # Not shuffled: no seed anywhere, no property.
    d, out, err, order = run(a, "declared", ["--logger=HRF,error,stdout:JUNIT,error,j.xml"])
    if order != CASES or SEED_LINE.search(out + err):
        problems.append("declared: order %s\n%s%s" % (order, out, err))
    if junit_seed(os.path.join(d, "j.xml"), "declared") is not None:
        problems.append("declared: a random_seed property in an unshuffled run's document")

    for p in problems:
        sys.stdout.write(p.rstrip("\n") + "\n")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
