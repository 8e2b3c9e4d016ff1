#!/usr/bin/env python3
"""Runs one golden case: a test module with arguments, compared with expected files."""
import argparse
import difflib
import os
import re
import select
import shutil
import subprocess
import sys
import tty

# Parts of the output that differ from run to run are replaced before comparing;
# expected files carry the placeholders.
SCRUBBERS = [
    (re.compile(r"testing time: [0-9]+(us|ms)"), "testing time: <time>"),
    (re.compile(r"<TestingTime>[0-9]+</TestingTime>"), "<TestingTime><time></TestingTime>"),
    (re.compile(r' time="[^"]*"'), ' time="<time>"'),
    (re.compile(r"address of failing instruction: 0x[0-9a-f]+"), "address of failing instruction: 0x<addr>"),
    (re.compile(r"uid=[0-9]+; pid=[0-9]+"), "uid=<uid>; pid=<pid>"),
]


def scrub(text):
    for rx, repl in SCRUBBERS:
        text = rx.sub(repl, text)
    return text


# Pointers a module prints (%p: 0x and at least six hex digits on the platforms
# we run on) become 0x<addr1>, 0x<addr2>... in order of first appearance, so
# that the expected text still tells equal addresses from different ones.
ADDRESS = re.compile(r"0x[0-9a-f]{6,}")


def number_addresses(text, numbers):
    def repl(m):
        numbers.setdefault(m.group(0), len(numbers) + 1)
        return "0x<addr%d>" % numbers[m.group(0)]
    return ADDRESS.sub(repl, text)


def read_expected(path, default):
    if not os.path.exists(path):
        return default
    with open(path, "r", encoding="utf-8", errors="surrogateescape", newline="") as f:
        return f.read()


def compare(label, expected, actual, failures):
    if expected == actual:
        return
    diff = difflib.unified_diff(
        expected.splitlines(keepends=True), actual.splitlines(keepends=True),
        fromfile="expected " + label, tofile="actual " + label)
    failures.append("".join(diff) or "%s differs (whitespace at end of file?)\n" % label)


def run_on_terminals(cmd, a, env):
    """Runs the module with the chosen standard streams on pseudo-terminals, one
    each, in raw mode (no newline translation), the others on pipes; returns the
    exit code and what each stream received."""
    streams = {"stdout": 1, "stderr": 2}
    wanted = ("stdout", "stderr") if a.pty == "both" else (a.pty,)
    masters, kwargs = {}, {}
    for name in streams:
        if name in wanted:
            master, slave = os.openpty()
            tty.setraw(slave)
            masters[name] = master
            kwargs[name] = slave
        else:
            kwargs[name] = subprocess.PIPE
    proc = subprocess.Popen(cmd, cwd=a.workdir, env=env, stdin=subprocess.PIPE, **kwargs)
    for name in wanted:
        os.close(kwargs[name])
    readers = {m: name for name, m in masters.items()}
    for name in streams:
        if name not in wanted:
            readers[getattr(proc, name).fileno()] = name
    got = {name: b"" for name in streams}
    proc.stdin.write(a.stdin.encode())
    proc.stdin.close()
    while readers:
        ready, _, _ = select.select(list(readers), [], [], 120)
        if not ready:
            proc.kill()
            raise RuntimeError("no output for 120 s")
        for fd in ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:  # EIO: the terminal's last writer is gone
                chunk = b""
            if chunk:
                got[readers[fd]] += chunk
            else:
                del readers[fd]
    for m in masters.values():
        os.close(m)
    return proc.wait(timeout=120), got["stdout"], got["stderr"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--case", required=True)
    ap.add_argument("--expected", required=True)
    ap.add_argument("--workdir", required=True)
    ap.add_argument("--env", action="append", default=[])
    ap.add_argument("--file", action="append", default=[])
    ap.add_argument("--stdin", default="")
    ap.add_argument("--close-stdout", action="store_true", help="start the module with descriptor 1 closed")
    ap.add_argument("--number-addresses", action="store_true", help="number the pointers printed, see ADDRESS")
    ap.add_argument("--source-dir", help="the module's folder: its path is dropped from what the run printed")
    ap.add_argument("--pty", choices=("stdout", "stderr", "both"),
                    help="give the module a pseudo-terminal of its own as that stream")
    ap.add_argument("command", nargs=argparse.REMAINDER)
    a = ap.parse_args()
    cmd = a.command[1:] if a.command and a.command[0] == "--" else a.command

    shutil.rmtree(a.workdir, ignore_errors=True)
    os.makedirs(a.workdir)
    # The terminal conventions that change colour output are the case's to set.
    env = {k: v for k, v in os.environ.items() if not k.startswith("VEXIL_TEST_") and k not in ("NO_COLOR", "TERM")}
    for e in a.env:
        k, _, v = e.partition("=")
        env[k] = v

    if a.pty:
        returncode, out_bytes, err_bytes = run_on_terminals(cmd, a, env)
    else:
        proc = subprocess.run(cmd, cwd=a.workdir, env=env, input=a.stdin.encode(),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120,
                              preexec_fn=(lambda: os.close(1)) if a.close_stdout else None)
        returncode, out_bytes, err_bytes = proc.returncode, proc.stdout, proc.stderr
    # Assertions name the module's source as the compiler was given it (an
    # absolute path): the expected files name it by its base name.
    prefix = os.path.join(os.path.abspath(a.source_dir), "") if a.source_dir else None
    clean = (lambda t: scrub(t.replace(prefix, ""))) if prefix else scrub
    out = clean(out_bytes.decode("utf-8", "surrogateescape"))
    err = clean(err_bytes.decode("utf-8", "surrogateescape"))
    if a.number_addresses:
        numbers = {}
        out = number_addresses(out, numbers)
        err = number_addresses(err, numbers)
    base = os.path.join(a.expected, a.case)
    failures = []
    compare("exit code", read_expected(base + ".rc", "0").strip() + "\n", "%d\n" % returncode, failures)
    compare("stdout", read_expected(base + ".out", ""), out, failures)
    compare("stderr", read_expected(base + ".err", ""), err, failures)
    for f in a.file:
        path = os.path.join(a.workdir, f)
        if not os.path.exists(path):
            failures.append("file %s was not written\n" % f)
            continue
        with open(path, "r", encoding="utf-8", errors="surrogateescape", newline="") as fh:
            actual = clean(fh.read())
        compare(f, read_expected(base + "." + f, None) or "", actual, failures)
    with open(os.path.join(a.workdir, "actual.out"), "w", encoding="utf-8", errors="surrogateescape") as fh:
        fh.write(out)
    with open(os.path.join(a.workdir, "actual.err"), "w", encoding="utf-8", errors="surrogateescape") as fh:
        fh.write(err)
    if failures:
        sys.stdout.write("golden case %s failed: %s\n" % (a.case, " ".join(cmd)))
        for f in failures:
            sys.stdout.write(f)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
