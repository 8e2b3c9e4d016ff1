#!/usr/bin/env python3
"""Repeats interrupted runs of gm_stress_interruptions, several at once, and
checks each: it ends within its time limit (no hang), with the expected exit
status, and every document it leaves is well-formed (xmllint).

Scenarios (--scenarios, comma-separated; default all):
  loop     a time-out while the body loops on a failing check
  alloc    a time-out while the body allocates and a detached thread sleeps
  signals  SIGTERM, SIGINT or SIGHUP at a random moment of 3000 cases
  exits    exit() on a worker while other threads log
  late     a thread that outlives the run keeps asserting

--size scales the number of runs (1: a quick check; CI uses the default).
Exit status 0 when every run passed; the failures are listed otherwise.
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SIGNALS = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP]
LOGGERS = "--logger=XML,error,log.xml:JUNIT,error,junit.xml"
REPORT = ["--report_format=XML", "--report_level=detailed", "--report_sink=report.xml"]
# Runs per scenario at --size 1.
BASE_RUNS = {"loop": 4, "alloc": 4, "signals": 30, "exits": 8, "late": 8}


def xml_problem(path, required):
    """None when the document is fine; otherwise what is wrong."""
    if not os.path.exists(path):
        return None if not required else "missing"
    r = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True)
    if r.returncode != 0:
        return "malformed: " + r.stderr.strip().splitlines()[0] if r.stderr.strip() else "malformed"
    return None


def run_one(module, scenario, index, limit, keep_dir, max_delay=0.2):
    work = tempfile.mkdtemp(prefix=f"stress_{scenario}_{index}_", dir=keep_dir)
    args = [module, LOGGERS] + REPORT
    sig = None
    delay = 0.0
    if scenario == "loop":
        args.append("--run_test=loop")
    elif scenario == "alloc":
        args.append("--run_test=alloc")
    elif scenario == "signals":
        args.append("--run_test=many")
        sig = random.choice(SIGNALS)
        delay = random.uniform(0.0, max_delay)
    elif scenario == "exits":
        args.append("--run_test=exits")
    elif scenario == "late":
        args.append("--run_test=late")
    env = dict(os.environ)
    started = time.monotonic()
    p = subprocess.Popen(args, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    if sig is not None:
        time.sleep(delay)
        try:
            p.send_signal(sig)
        except ProcessLookupError:
            pass
    try:
        out, err = p.communicate(timeout=limit)
    except subprocess.TimeoutExpired:
        p.kill()
        out, err = p.communicate()
        return f"{scenario}#{index}: hang (killed after {limit} s) in {work}", False
    took = time.monotonic() - started
    rc = p.returncode
    problems = []

    if scenario in ("loop", "alloc"):
        if rc != 201:
            problems.append(f"exit status {rc}, expected 201")
        log = open(os.path.join(work, "log.xml"), errors="replace").read() if os.path.exists(
            os.path.join(work, "log.xml")) else ""
        if "timeout while executing function" not in log:
            problems.append("the time-out is not reported")
        junit = os.path.join(work, "junit.xml")
        junit = open(junit, errors="replace").read() if os.path.exists(junit) else ""
        if 'name="next"' not in junit:
            problems.append("the next case did not run")
        required = True
    elif scenario == "signals":
        # Ended by the signal, unless the run was over before it came.
        if rc != -sig and rc not in (0, 201):
            problems.append(f"exit status {rc}, expected {-sig} (signal {sig.name})")
        required = rc in (0, 201)
    elif scenario == "exits":
        if rc not in (200, 201):
            problems.append(f"exit status {rc}, expected 201 or 200 after exit()")
        required = True
    else:  # late
        if rc != 201:
            problems.append(f"exit status {rc}, expected 201")
        required = True

    for doc in ("log.xml", "junit.xml", "report.xml"):
        problem = xml_problem(os.path.join(work, doc), required)
        if problem:
            problems.append(f"{doc}: {problem}")
    sanitizer = [l for l in err.decode(errors="replace").splitlines()
                 if "Sanitizer" in l or "runtime error:" in l]
    if sanitizer:
        problems.append("sanitizer: " + sanitizer[0])
    interrupted = sig is not None and rc == -sig
    if problems:
        return f"{scenario}#{index} ({took:.1f} s, {work}): " + "; ".join(problems), interrupted
    shutil.rmtree(work, ignore_errors=True)
    return None, interrupted


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--module", required=True)
    ap.add_argument("--size", type=float, default=10)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--limit", type=float, default=60, help="seconds a run may take")
    ap.add_argument("--scenarios", default=",".join(BASE_RUNS))
    ap.add_argument("--workdir", default=None)
    ap.add_argument("--seed", type=int, default=None)
    a = ap.parse_args()
    a.module = os.path.abspath(a.module)
    random.seed(a.seed)
    keep = a.workdir or tempfile.mkdtemp(prefix="vexil_stress_")
    os.makedirs(keep, exist_ok=True)

    jobs = []
    for scenario in a.scenarios.split(","):
        runs = max(1, int(BASE_RUNS[scenario] * a.size))
        jobs += [(scenario, i) for i in range(runs)]
    random.shuffle(jobs)

    # The signals come at random moments of the run: up to 90 % of how long
    # one uninterrupted run of the 3000 cases takes with this build.
    max_delay = 0.2
    if "signals" in a.scenarios.split(","):
        probe = tempfile.mkdtemp(prefix="probe_", dir=keep)
        t0 = time.monotonic()
        subprocess.run([a.module, LOGGERS, "--run_test=many"] + REPORT, cwd=probe, capture_output=True,
                       timeout=a.limit)
        max_delay = max(0.02, 0.9 * (time.monotonic() - t0))
        shutil.rmtree(probe, ignore_errors=True)
        print(f"signals sent within {max_delay * 1000:.0f} ms of the start")

    started = time.monotonic()
    failures = []
    counts = {}
    interrupted = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = [pool.submit(run_one, a.module, s, i, a.limit, keep, max_delay) for s, i in jobs]
        for (s, _), f in zip(jobs, futures):
            r, by_signal = f.result()
            interrupted += by_signal
            ok, bad = counts.get(s, (0, 0))
            counts[s] = (ok + (r is None), bad + (r is not None))
            if r:
                failures.append(r)
    for s, (ok, bad) in sorted(counts.items()):
        print(f"{s:8} {ok + bad:5} runs, {bad} failed")
    if "signals" in counts:
        print(f"{interrupted} of the signalled runs were ended by their signal (the others had finished)")
    print(f"{len(jobs)} runs in {time.monotonic() - started:.0f} s, {a.jobs} at once")
    for f in failures:
        print("FAILED", f)
    if not failures:
        shutil.rmtree(keep, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
