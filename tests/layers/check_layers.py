#!/usr/bin/env python3
"""The build's layers hold: from a subsystem's private include folder, the
private headers of the subsystems below it are found and those above it are
not. Compiles two one-line sources with the log's folder: one includes a
header of the layer below (it must compile), one a header of the framework,
above (it must fail for want of the file)."""
import argparse
import os
import subprocess
import sys
import tempfile


def compile_one(a, include):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
        f.write('#include "%s"\n' % include)
    try:
        p = subprocess.run([a.cxx, "-std=c++17", "-fsyntax-only", "-I", a.include, "-I", a.generated,
                            "-I", os.path.join(a.layers, "log"), f.name],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return p.returncode, p.stdout.decode(errors="replace")
    finally:
        os.unlink(f.name)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cxx", required=True)
    ap.add_argument("--layers", required=True)
    ap.add_argument("--include", required=True)
    ap.add_argument("--generated", required=True)
    a = ap.parse_args()
    problems = []
    rc, out = compile_one(a, "execution_monitor/tool_lock.hpp")
    if rc != 0:
        problems.append("the log cannot include a header of the layer below:\n" + out)
    rc, out = compile_one(a, "framework/framework_state.hpp")
    if rc == 0:
        problems.append("the log can include a private header of the framework, above it")
    elif "framework/framework_state.hpp" not in out or "No such file" not in out:
        problems.append("the framework's header failed for another reason:\n" + out)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
