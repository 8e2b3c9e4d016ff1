#!/usr/bin/env python3
"""What each public header costs a test source on its own: preprocessed lines
and -O0 compile time (median of several runs) of a translation unit that
includes only that header, beside an empty one and one including <string>.

  python3 bench/header_cost.py [--generated build/generated] [--runs 5] [--cxx g++]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = os.path.join(REPO, "include")


def public_headers():
    root = os.path.join(INCLUDE, "vexil", "test")
    found = []
    for dirpath, _, files in os.walk(root):
        for f in files:
            if f.endswith(".hpp"):
                found.append(os.path.relpath(os.path.join(dirpath, f), INCLUDE))
    return sorted(found)


def measure(cxx, flags, text, runs, work):
    src = os.path.join(work, "tu.cpp")
    with open(src, "w") as f:
        f.write(text)
    pre = subprocess.run([cxx] + flags + ["-E", src], check=True, capture_output=True, text=True).stdout
    lines = pre.count("\n")
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run([cxx] + flags + ["-O0", "-c", src, "-o", os.path.join(work, "tu.o")], check=True)
        times.append(time.perf_counter() - start)
    return lines, statistics.median(times)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--generated", default=os.path.join(REPO, "build", "generated"),
                    help="the build tree's generated include directory (build_config.hpp)")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--cxx", default=os.environ.get("CXX", "g++"))
    args = ap.parse_args()
    if not os.path.exists(os.path.join(args.generated, "vexil", "test", "build_config.hpp")):
        sys.exit("no vexil/test/build_config.hpp under %s: configure a build tree first" % args.generated)
    flags = ["-std=c++17", "-I" + INCLUDE, "-I" + args.generated]
    rows = [("(empty source)", ""), ("<string>", "#include <string>\n")]
    rows += [("<%s>" % h, "#include <%s>\n" % h) for h in public_headers()]
    rows.append(("one case, one check", "#include <vexil/test/unit_test.hpp>\n"
                 "VEXIL_TEST_CASE(one) { VEXIL_CHECK_EQUAL(1, 1); }\n"))
    with tempfile.TemporaryDirectory() as work:
        print("| header | preprocessed lines | compile -O0 (s) |")
        print("|---|---:|---:|")
        for name, text in rows:
            lines, seconds = measure(args.cxx, flags, text + "int vexil_header_cost_anchor;\n", args.runs, work)
            print("| %s | %d | %.3f |" % (name, lines, seconds))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
