#!/usr/bin/env python3
"""Generates equivalent workloads for Vexil.Test, GoogleTest, Catch2 and doctest,
builds them, runs them side by side (interleaved, several runs, medians) and
prints one table with Vexil's ratio to the best peer.

Workloads
  W1  compile one source of N cases x 10 passing integer equality checks (-O0, -O2), object size
  W2  one passing integer equality check, timed inside a loop in one test case
  W3  one empty test case (a module of N empty cases), plus peak memory; again with
      Vexil run with --catch_system_errors=no (the peers as always)
  W4  one failing integer equality check, output to /dev/null
  W5  start-up of a one-case module, peak memory; Vexil with the shared library and with
      the static one (Vexil::test_static), the peers as always
  W6  N empty cases with a JUnit file
  W7  compile one source of one case with one passing integer equality check (-O0); again
      with Vexil's umbrella header precompiled, and with Vexil's light header (the peers
      as always)
  W8  clean build of a test target of N sources of five cases each and its main (-O0, at
      --jobs): wall time, and the CPU time of all its compiles and the link; Vexil with the
      umbrella header, with it precompiled (built first, as part of the build) and with the
      light header
W1 and W2 are measured with Vexil's light header as well, in the same rounds as the rest.
Scaling rows repeat W3 and W6 at ten times N and show the ratio of the totals.
"""

import argparse
import concurrent.futures
import hashlib
import os
import resource
import shutil
import statistics
import subprocess
import sys
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CXX = os.environ.get("CXX", "g++")

VEXIL_PROLOGUE = "#include <vexil/test/unit_test.hpp>\n"
VEXIL_LIGHT_PROLOGUE = "#include <vexil/test/light.hpp>\n"

# Per-framework pieces of the generated sources and the command lines.
FRAMEWORKS = {
    "vexil": {
        "title": "Vexil",
        "prologue": VEXIL_PROLOGUE,
        "main": VEXIL_PROLOGUE + 'VEXIL_TEST_MAIN("bench")\n',
        "case": "VEXIL_TEST_CASE({name})",
        "eq": "VEXIL_CHECK_EQUAL({a}, {b});",
        "quiet": ["--log_level=nothing", "--report_level=no"],
        "unguarded": ["--catch_system_errors=no"],
        "junit": lambda f: ["--logger=JUNIT,all," + f, "--report_level=no"],
    },
    "gtest": {
        "title": "GoogleTest",
        "prologue": "#include <gtest/gtest.h>\n",
        "main": None,  # gtest_main
        "case": "TEST(bench, {name})",
        "eq": "EXPECT_EQ({a}, {b});",
        "quiet": ["--gtest_brief=1"],
        "junit": lambda f: ["--gtest_output=xml:" + f, "--gtest_brief=1"],
    },
    "catch2": {
        "title": "Catch2",
        "prologue": "#include <catch2/catch.hpp>\n",
        "main": "#define CATCH_CONFIG_MAIN\n#include <catch2/catch.hpp>\n",
        "case": 'TEST_CASE("{name}")',
        "eq": "CHECK({a} == {b});",
        "quiet": [],
        # Catch2 writes no testcase element for a case without assertions.
        "junit": None,
    },
    "doctest": {
        "title": "doctest",
        "prologue": "#include <doctest/doctest.h>\n",
        "main": "#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN\n#include <doctest/doctest.h>\n",
        "case": "TEST_CASE(\"{name}\")",
        "eq": "CHECK_EQ({a}, {b});",
        "quiet": [],
        "junit": lambda f: ["--reporters=junit", "--out=" + f],
    },
}
ORDER = ["vexil", "gtest", "catch2", "doctest"]
PEERS = ORDER[1:]

# Vexil built from the light header: the same library, flags and command lines,
# other sources. Measured in the same rounds as the rest and shown in rows of
# their own, in the Vexil column.
FRAMEWORKS["vexil_light"] = dict(FRAMEWORKS["vexil"], title="Vexil light", base="vexil",
                                 prologue=VEXIL_LIGHT_PROLOGUE,
                                 main=VEXIL_LIGHT_PROLOGUE + 'VEXIL_TEST_MAIN("bench")\n')


def base_of(fw):
    """The framework whose library and flags a variant uses."""
    return FRAMEWORKS[fw].get("base", fw)

# Timing helpers compiled into the W2 and W4 modules: the loop is timed inside
# the test body and the figure written to the file named by BENCH_OUT.
TIMER = """#include <chrono>
#include <cstdio>
#include <cstdlib>
namespace bench {
inline std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }
inline void report(std::chrono::steady_clock::time_point t0, long long n) {
    double const ns = std::chrono::duration<double, std::nano>(now() - t0).count() / double(n);
    if (char const* f = std::getenv("BENCH_OUT")) {
        if (std::FILE* out = std::fopen(f, "w")) { std::fprintf(out, "%.6f\\n", ns); std::fclose(out); }
    }
}
volatile long long iterations = 0;
}
"""

SIZES_FULL = dict(w1_cases=1000, w2_loops=10_000_000, w3_cases=10_000, w4_fails=20_000, scale=10, chunk=1000,
                  w8_sources=20)
SIZES_SMALL = dict(w1_cases=10, w2_loops=10_000, w3_cases=100, w4_fails=100, scale=10, chunk=100,
                   w8_sources=2)


def log(msg):
    print(msg, file=sys.stderr, flush=True)


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path) as f:
            if f.read() == text:
                return
    with open(path, "w") as f:
        f.write(text)


def digest(*parts):
    h = hashlib.sha1()
    for p in parts:
        h.update(p.encode() if isinstance(p, str) else p)
        h.update(b"\0")
    return h.hexdigest()[:16]


def tree_digest(root):
    h = hashlib.sha1()
    for d, _, files in sorted(os.walk(root)):
        for name in sorted(files):
            p = os.path.join(d, name)
            h.update(p.encode())
            with open(p, "rb") as f:
                h.update(f.read())
    return h.hexdigest()[:16]


class Builder:
    def __init__(self, work, vexil_build, jobs):
        self.work = work
        self.jobs = jobs
        self.vexil_build = vexil_build
        self.vexil_lib_dir = vexil_build
        self.src_dir = os.path.join(work, "src")
        self.obj_dir = os.path.join(work, "obj")
        self.bin_dir = os.path.join(work, "bin")
        for d in (self.src_dir, self.obj_dir, self.bin_dir):
            os.makedirs(d, exist_ok=True)
        self.fingerprint = {
            "vexil": tree_digest(os.path.join(REPO, "include")),
            "gtest": "system",
            "catch2": "system",
            "doctest": "system",
        }

    def cflags(self, fw, opt):
        fw = base_of(fw)
        flags = ["-std=c++17", opt]
        if fw == "vexil":
            flags += ["-I" + os.path.join(REPO, "include"), "-I" + os.path.join(self.vexil_build, "generated")]
        if fw == "gtest":
            flags += ["-pthread"]
        return flags

    def libs(self, fw, static=False):
        fw = base_of(fw)
        if fw == "vexil" and static:
            return [os.path.join(self.vexil_lib_dir, "libvexil_test_static.a"), "-pthread"]
        if fw == "vexil":
            return ["-L" + self.vexil_lib_dir, "-lvexil_test", "-Wl,-rpath," + self.vexil_lib_dir]
        if fw == "gtest":
            return ["-lgtest_main", "-lgtest", "-pthread"]
        return []

    def source(self, name, text):
        path = os.path.join(self.src_dir, name + ".cpp")
        write_if_changed(path, text)
        return path

    def object_path(self, fw, src, opt):
        with open(src) as f:
            key = digest(f.read(), " ".join(self.cflags(fw, opt)), self.fingerprint[base_of(fw)], CXX)
        base = os.path.splitext(os.path.basename(src))[0]
        return os.path.join(self.obj_dir, "%s-%s.o" % (base, key))

    def compile(self, fw, src, opt):
        obj = self.object_path(fw, src, opt)
        if not os.path.exists(obj):
            tmp = obj + ".tmp"
            cmd = [CXX] + self.cflags(fw, opt) + ["-c", src, "-o", tmp]
            r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if r.returncode != 0:
                raise RuntimeError("compile failed: %s\n%s" % (" ".join(cmd), r.stdout[-4000:]))
            os.replace(tmp, obj)
        return obj

    def module(self, fw, name, sources, opt="-O2", static=False):
        """Compiles sources (in parallel) and links them; returns the executable.
        static: Vexil linked with its static library instead of the shared one."""
        spec = FRAMEWORKS[fw]
        srcs = list(sources)
        if spec["main"]:
            srcs.append(self.source(fw + "_main", spec["main"]))
        # Framework implementations compiled from headers always get -O2.
        opts = [("-O2" if s.endswith("_main.cpp") else opt) for s in srcs]
        with concurrent.futures.ThreadPoolExecutor(self.jobs) as ex:
            objs = list(ex.map(lambda so: self.compile(fw, so[0], so[1]), zip(srcs, opts)))
        libs = self.libs(fw, static)
        # A static archive is part of the executable: a rebuilt one is linked again.
        archives = [str(os.stat(l).st_mtime_ns) for l in libs if l.endswith(".a")]
        exe = os.path.join(self.bin_dir, "%s-%s" % (name, digest(*objs, *libs, *archives)))
        if not os.path.exists(exe):
            cmd = [CXX] + objs + ["-o", exe + ".tmp"] + libs
            r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if r.returncode != 0:
                raise RuntimeError("link failed: %s\n%s" % (" ".join(cmd[:6]), r.stdout[-4000:]))
            os.replace(exe + ".tmp", exe)
        return exe

    def clean_build(self, fw, sources, out_dir, opt, jobs, pch=False, prebuilt=()):
        """Builds a test target from nothing in out_dir, as a build tool would at -j jobs: with pch,
        the umbrella header first, precompiled as vexil_test_precompile_headers sets it up, then every
        source with it; then the link. prebuilt: objects linked in as they are.
        Returns the executable, the wall time and the CPU time of the compilers and the linker."""
        shutil.rmtree(out_dir, ignore_errors=True)
        os.makedirs(out_dir)

        def step(cmd):
            r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if r.returncode != 0:
                raise RuntimeError("clean build failed: %s\n%s" % (" ".join(cmd), r.stdout[-4000:]))

        cc = [CXX] + self.cflags(fw, opt)
        objs = [os.path.join(out_dir, "%d.o" % i) for i in range(len(sources))]
        exe = os.path.join(out_dir, "module")
        # Children's CPU time counts every process waited for since: nothing else runs meanwhile.
        cpu0 = resource.getrusage(resource.RUSAGE_CHILDREN)
        t0 = time.perf_counter()
        if pch:
            header = os.path.join(out_dir, "cmake_pch.hxx")
            with open(header, "w") as f:
                f.write(VEXIL_PROLOGUE)
            step(cc + ["-x", "c++-header", header, "-o", header + ".gch"])
            cc += ["-include", header, "-Werror=invalid-pch"]
        with concurrent.futures.ThreadPoolExecutor(jobs) as ex:
            list(ex.map(lambda so: step(cc + ["-c", so[0], "-o", so[1]]), zip(sources, objs)))
        step([CXX] + objs + list(prebuilt) + ["-o", exe] + self.libs(fw))
        wall = time.perf_counter() - t0
        cpu1 = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (cpu1.ru_utime - cpu0.ru_utime) + (cpu1.ru_stime - cpu0.ru_stime)
        return exe, wall, cpu


# ---------------------------------------------------------------------------
# Generated sources


def gen_checks_source(fw, cases):
    spec = FRAMEWORKS[fw]
    out = [spec["prologue"]]
    for i in range(cases):
        out.append(spec["case"].format(name="case_%d" % i) + " {\n")
        out.append("    int const v = %d;\n" % i)
        for j in range(10):
            out.append("    " + spec["eq"].format(a="v + %d" % j, b=str(i + j)) + "\n")
        out.append("}\n")
    return "".join(out)


def gen_one_check_source(fw):
    spec = FRAMEWORKS[fw]
    return (spec["prologue"] + spec["case"].format(name="one") + " {\n"
            "    int const v = 1;\n"
            "    " + spec["eq"].format(a="v + 1", b="2") + "\n}\n")


def gen_empty_sources(b, fw, total, chunk):
    spec = FRAMEWORKS[fw]
    paths = []
    for start in range(0, total, chunk):
        end = min(total, start + chunk)
        text = spec["prologue"] + "".join(
            spec["case"].format(name="empty_%d" % i) + " {}\n" for i in range(start, end))
        paths.append(b.source("%s_empty_%d_%d" % (fw, start, end), text))
    return paths


def gen_loop_source(fw, n, passing):
    spec = FRAMEWORKS[fw]
    rhs = "i" if passing else "i + 1"
    body = ("    long long const n = %dLL;\n"
            "    bench::iterations = n;\n"
            "    auto const t0 = bench::now();\n"
            "    for (long long i = 0; i < n; ++i) {\n"
            "        %s\n"
            "    }\n"
            "    bench::report(t0, n);\n") % (n, spec["eq"].format(a="i", b=rhs))
    return spec["prologue"] + TIMER + spec["case"].format(name="loop") + " {\n" + body + "}\n"


# W8: one source of a test target as users write them: the code under test with
# a few standard headers, a suite of five cases, a dozen checks of several kinds.
CLEAN_CHECKS = {
    "vexil": dict(suite_begin="VEXIL_TEST_SUITE({suite})\n", suite_end="VEXIL_TEST_SUITE_END()\n",
                  case="VEXIL_TEST_CASE({name})", eq="VEXIL_CHECK_EQUAL({a}, {b});", true="VEXIL_CHECK({p});",
                  lt="VEXIL_CHECK_LT({a}, {b});", throws="VEXIL_CHECK_THROW({s}, {e});",
                  close="VEXIL_CHECK_CLOSE({a}, {b}, 0.001);"),
    "gtest": dict(suite_begin="", suite_end="", case="TEST({suite}, {name})", eq="EXPECT_EQ({a}, {b});",
                  true="EXPECT_TRUE({p});", lt="EXPECT_LT({a}, {b});", throws="EXPECT_THROW({s}, {e});",
                  close="EXPECT_NEAR({a}, {b}, 1e-5);"),
    "catch2": dict(suite_begin="", suite_end="", case='TEST_CASE("{suite}/{name}")', eq="CHECK({a} == {b});",
                   true="CHECK({p});", lt="CHECK({a} < {b});", throws="CHECK_THROWS_AS({s}, {e});",
                   close="CHECK({a} == Approx({b}));"),
    "doctest": dict(suite_begin='TEST_SUITE("{suite}") {{\n', suite_end="}\n", case='TEST_CASE("{name}")',
                    eq="CHECK_EQ({a}, {b});", true="CHECK({p});", lt="CHECK_LT({a}, {b});",
                    throws="CHECK_THROWS_AS({s}, {e});", close="CHECK({a} == doctest::Approx({b}));"),
}

CLEAN_CODE = """#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>
namespace unit_{k} {{
inline std::string join(std::vector<std::string> const& parts, char sep) {{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {{
        if (i != 0) out += sep;
        out += parts[i];
    }}
    return out;
}}
inline int digit(char c) {{
    if (c < '0' || c > '9') throw std::invalid_argument("not a digit");
    return c - '0';
}}
inline double mean(std::vector<double> const& v) {{
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}}
}}  // namespace unit_{k}
using namespace unit_{k};
"""


def gen_clean_source(fw, k):
    c = CLEAN_CHECKS[base_of(fw)]
    suite = "unit_%d_tests" % k
    cases = [
        ("join_parts", ['std::vector<std::string> const parts{"a", "b", "c"};',
                        c["eq"].format(a="join(parts, ',')", b='std::string("a,b,c")'),
                        c["eq"].format(a="join({}, ',')", b="std::string()"),
                        c["true"].format(p="join(parts, '-').size() == 5")]),
        ("digits", [c["eq"].format(a="digit('7')", b="7"),
                    c["lt"].format(a="digit('0')", b="digit('9')"),
                    c["throws"].format(s="digit('x')", e="std::invalid_argument")]),
        ("mean_of_values", ["std::vector<double> const v{1.0, 2.0, %d.0};" % (3 + k),
                            c["close"].format(a="mean(v)", b="%r" % ((6.0 + k) / 3)),
                            c["eq"].format(a="mean({})", b="0.0")]),
        ("vector_ends", ["std::vector<int> const v{1, 2, %d};" % (3 + k),
                         c["eq"].format(a="v.size()", b="3u"),
                         c["true"].format(p="!v.empty()"),
                         c["eq"].format(a="v.front() + v.back()", b=str(4 + k))]),
        ("every_digit", ["for (int i = 0; i < 10; ++i) {",
                         "    " + c["eq"].format(a="digit(static_cast<char>('0' + i))", b="i"),
                         "}"]),
    ]
    out = [FRAMEWORKS[fw]["prologue"], CLEAN_CODE.format(k=k), c["suite_begin"].format(suite=suite)]
    for name, lines in cases:
        out.append(c["case"].format(suite=suite, name=name) + " {\n")
        out += ["    " + line + "\n" for line in lines]
        out.append("}\n")
    out.append(c["suite_end"])
    return "".join(out)


# ---------------------------------------------------------------------------
# Running


# A small launcher measures wall time and peak memory: the child it forks starts
# from the launcher's few pages, not from the interpreter's, so the peak RSS the
# kernel reports is the module's own.
LAUNCHER = r"""
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    struct timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open("/dev/null", O_WRONLY);
        dup2(fd, 1);
        dup2(fd, 2);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    struct rusage ru;
    wait4(pid, &status, 0, &ru);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    int rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    printf("%.9f %ld %d\n", (t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9, ru.ru_maxrss, rc);
    return 0;
}
"""
LAUNCHER_PATH = None


def build_launcher(work):
    global LAUNCHER_PATH
    src = os.path.join(work, "launch.c")
    write_if_changed(src, LAUNCHER)
    exe = os.path.join(work, "launch")
    if not os.path.exists(exe) or os.path.getmtime(exe) < os.path.getmtime(src):
        subprocess.run(["cc", "-O2", "-static", src, "-o", exe], check=True)
    LAUNCHER_PATH = exe


def run(cmd, env=None):
    """Runs cmd with output to /dev/null; returns (seconds, peak RSS in KiB, exit code)."""
    r = subprocess.run([LAUNCHER_PATH] + cmd, env=env, stdout=subprocess.PIPE, text=True, check=True)
    dt, rss, rc = r.stdout.split()
    return float(dt), int(rss), int(rc)


def count_in_file(path, needle):
    with open(path, errors="replace") as f:
        return f.read().count(needle)


class Results:
    def __init__(self):
        self.rows = []  # (label, unit, {fw: value}, lower_is_better)

    def add(self, label, unit, values, note=""):
        self.rows.append((label, unit, values, note))


def fmt(v, unit):
    if v is None:
        return "n/c"
    if unit in ("s", "MB", "MiB", "x"):
        return "%.2f %s" % (v, unit) if unit != "x" else "%.2f x" % v
    if v >= 100:
        return "%.0f %s" % (v, unit)
    if v >= 10:
        return "%.1f %s" % (v, unit)
    return "%.2f %s" % (v, unit)


def print_table(results, frameworks, out=sys.stdout):
    head = ["workload"] + [FRAMEWORKS[f]["title"] for f in frameworks] + ["Vexil / best peer"]
    rows = []
    for label, unit, values, note in results.rows:
        peers = [values.get(f) for f in frameworks if f != "vexil" and values.get(f) is not None]
        v = values.get("vexil")
        ratio = "%.2f" % (v / min(peers)) if peers and v is not None and min(peers) > 0 else "-"
        rows.append([label + note] + [fmt(values.get(f), unit) for f in frameworks] + [ratio])
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
    line = lambda r: "| " + " | ".join(c.ljust(widths[0]) if i == 0 else c.rjust(widths[i])
                                        for i, c in enumerate(r)) + " |"
    print(line(head), file=out)
    print("|" + "|".join("-" * (w + 1) + (":" if i else "-") for i, w in enumerate(widths)) + "|", file=out)
    for r in rows:
        print(line(r), file=out)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--smallest", action="store_true", help="smallest sizes, one run each (a quick build-and-run check)")
    ap.add_argument("--vexil-build", default=os.path.join(REPO, "build-bench"),
                    help="build directory holding libvexil_test.so; configured and built in Release when missing")
    ap.add_argument("--work-dir", default=None, help="where generated sources, objects and modules go")
    ap.add_argument("--runs", type=int, default=None, help="runs of each run-time workload (median)")
    ap.add_argument("--compile-runs", type=int, default=None, help="runs of each W1 compile (median)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4, help="parallel compiles")
    ap.add_argument("--only", default="W1,W2,W3,W4,W5,W6,W7,W8", help="comma-separated workloads to run")
    ap.add_argument("--frameworks", default=",".join(ORDER), help="comma-separated subset of " + ",".join(ORDER))
    args = ap.parse_args()

    sizes = SIZES_SMALL if args.smallest else SIZES_FULL
    runs = args.runs or (1 if args.smallest else 7)
    compile_runs = args.compile_runs or (1 if args.smallest else 3)
    only = set(args.only.upper().split(","))
    frameworks = [f for f in ORDER if f in args.frameworks.split(",")]
    if "vexil" not in frameworks:
        frameworks.insert(0, "vexil")
    work = args.work_dir or os.path.join(args.vexil_build, "bench-work")
    os.makedirs(work, exist_ok=True)

    if not all(os.path.exists(os.path.join(args.vexil_build, lib))
               for lib in ("libvexil_test.so", "libvexil_test_static.a")):
        log("building Vexil.Test (Release) in " + args.vexil_build)
        subprocess.run(["cmake", "-S", REPO, "-B", args.vexil_build, "-DCMAKE_BUILD_TYPE=Release",
                        "-DVEXIL_TEST_BUILD_TESTS=OFF", "-DVEXIL_TEST_BUILD_EXAMPLES=OFF"], check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", args.vexil_build, "--target", "vexil_test", "vexil_test_static"],
                       check=True,
                       stdout=subprocess.DEVNULL)

    build_launcher(work)
    b = Builder(work, os.path.abspath(args.vexil_build), args.jobs)
    res = Results()
    env = dict(os.environ)
    for k in list(env):
        if k.startswith("VEXIL_TEST_"):
            del env[k]
    timing_file = os.path.join(work, "timing.txt")
    env["BENCH_OUT"] = timing_file

    def row(values, variant=None):
        """The frameworks' figures of values, with a Vexil variant's in the Vexil column."""
        out = {f: values.get(f) for f in frameworks}
        if variant:
            out["vexil"] = values.get(variant)
        return out

    def interleaved(label, make_cmd, measure, reps, keys=None):
        """Runs every framework's command once per round, rotating the order.
        keys: what to run, when more than the frameworks (variants of Vexil)."""
        keys = keys or frameworks
        samples = {f: [] for f in keys}
        for r in range(reps):
            order = keys[r % len(keys):] + keys[:r % len(keys)]
            for f in order:
                cmd = make_cmd(f)
                if cmd is None:
                    continue
                samples[f].append(measure(f, cmd))
        log("  %s done" % label)
        return {f: (statistics.median(s) if s else None) for f, s in samples.items()}

    def timed_compiles(tag, srcs, opt, extra=None):
        """Compiles every source of srcs ({framework or variant: path}) compile_runs times; returns median
        seconds and object sizes. extra: more options for some frameworks' compiles."""
        keys = list(srcs)
        times = {f: [] for f in keys}
        size = {}
        for r in range(compile_runs):
            def one(f):
                obj = os.path.join(work, "%s-%s%s-%d.o" % (tag, f, opt, r))
                cmd = [CXX] + b.cflags(f, opt) + (extra or {}).get(f, []) + ["-c", srcs[f], "-o", obj]
                t0 = time.perf_counter()
                subprocess.run(cmd, check=True)
                dt = time.perf_counter() - t0
                return f, dt, os.path.getsize(obj)
            # One compile per framework at the same time: the load is the same for each.
            with concurrent.futures.ThreadPoolExecutor(len(keys)) as ex:
                for f, dt, sz in ex.map(one, keys):
                    times[f].append(dt)
                    size[f] = sz
        return {f: statistics.median(t) for f, t in times.items()}, size

    # ---- W1: compile time and object size
    if "W1" in only:
        log("W1: compiling %d cases x 10 checks" % sizes["w1_cases"])
        # The light header's source compiles in the same rounds as the others.
        srcs = {f: b.source("%s_w1_%d" % (f, sizes["w1_cases"]), gen_checks_source(f, sizes["w1_cases"]))
                for f in frameworks + ["vexil_light"]}
        for opt in ("-O0", "-O2"):
            times, size = timed_compiles("w1", srcs, opt)
            label = "W1 compile %d cases x 10 checks %s" % (sizes["w1_cases"], opt)
            res.add(label, "s", row(times))
            res.add(label + ", Vexil light header", "s", row(times, "vexil_light"))
            if opt == "-O0":
                mb = {f: s / 1e6 for f, s in size.items()}
                res.add("W1 object size %s" % opt, "MB", row(mb))
                res.add("W1 object size %s, Vexil light header" % opt, "MB", row(mb, "vexil_light"))
            log("  W1 %s done" % opt)

    # ---- W7: the smallest test source, as a user edits and rebuilds it
    if "W7" in only:
        log("W7: compiling one case with one check")
        srcs = {f: b.source("%s_w7" % f, gen_one_check_source(f)) for f in frameworks}
        times, _ = timed_compiles("w7", srcs, "-O0")
        res.add("W7 compile one case with one check -O0", "s", times)
        if "vexil" in frameworks:
            # Vexil with the umbrella header precompiled (built once, not timed), as
            # vexil_test_precompile_headers sets it up, beside the peers as they are.
            pch = os.path.join(work, "pch", "vexil_pch.hpp")
            os.makedirs(os.path.dirname(pch), exist_ok=True)
            write_if_changed(pch, VEXIL_PROLOGUE)
            subprocess.run([CXX] + b.cflags("vexil", "-O0") + ["-x", "c++-header", pch, "-o", pch + ".gch"],
                           check=True)
            times, _ = timed_compiles("w7pch", srcs, "-O0",
                                      {"vexil": ["-include", pch, "-Werror=invalid-pch"]})
            res.add("W7 compile one case with one check -O0, Vexil precompiled header", "s", times)
            # The same source with the light header, which most test sources can use.
            light = dict(srcs)
            light["vexil"] = b.source("vexil_w7_light", gen_one_check_source("vexil").replace(
                VEXIL_PROLOGUE, VEXIL_LIGHT_PROLOGUE, 1))
            times, _ = timed_compiles("w7light", light, "-O0")
            res.add("W7 compile one case with one check -O0, Vexil light header", "s", times)
        log("  W7 done")

    # ---- W8: a test target's clean build, as after a fresh checkout or a change of flags
    if "W8" in only:
        n = sizes["w8_sources"]
        # At the smallest size the mains are the cached objects the other modules link: the row
        # stays a build check and CI does not pay for Catch2's main on every run.
        prebuilt_main = args.smallest
        variants = {f: (f, False) for f in frameworks}
        variants["vexil_pch"] = ("vexil", True)
        variants["vexil_light"] = ("vexil_light", False)
        builds = {}
        for key, (fw, pch) in variants.items():
            srcs = [b.source("%s_w8_%d" % (fw, k), gen_clean_source(fw, k)) for k in range(n)]
            pre = []
            if FRAMEWORKS[fw]["main"]:
                main_src = b.source(fw + "_main", FRAMEWORKS[fw]["main"])
                if prebuilt_main:
                    pre = [b.compile(fw, main_src, "-O2")]
                else:
                    # First, as a scheduler that knows it for the longest compile would start it.
                    srcs.insert(0, main_src)
            builds[key] = (fw, srcs, pre, pch)
        log("W8: clean builds of %d sources at -j%d" % (n, args.jobs))
        cpu = {k: [] for k in builds}

        def clean(key, build):
            fw, srcs, pre, pch = build
            exe, wall, c = b.clean_build(fw, srcs, os.path.join(work, "w8", key), "-O0", args.jobs, pch, pre)
            if not cpu[key]:
                rc = run([exe] + FRAMEWORKS[fw]["quiet"], env=env)[2]
                if rc != 0:
                    raise RuntimeError("W8 %s: the module built exited with %d" % (key, rc))
            cpu[key].append(c)
            return wall

        walls = interleaved("W8", lambda k: builds[k], clean, compile_runs, list(builds))
        cpus = {k: statistics.median(c) for k, c in cpu.items()}
        what = "%d sources %s-O0" % (n, "(mains prebuilt) " if prebuilt_main else "and a main ")
        for label, values in (("W8 clean build of %s, -j%d" % (what, args.jobs), walls),
                              ("W8 CPU time of that build", cpus)):
            res.add(label, "s", row(values))
            res.add(label + ", Vexil precompiled header", "s", row(values, "vexil_pch"))
            res.add(label + ", Vexil light header", "s", row(values, "vexil_light"))

    def timed_loop(f, cmd):
        if os.path.exists(timing_file):
            os.remove(timing_file)
        run(cmd, env=env)
        with open(timing_file) as fh:
            return float(fh.read())

    # ---- W2: passing check
    if "W2" in only:
        n = sizes["w2_loops"]
        log("W2: building loop modules")
        keys = frameworks + ["vexil_light"]
        exes = {f: b.module(f, "%s_w2" % f, [b.source("%s_w2_%d" % (f, n), gen_loop_source(f, n, True))])
                for f in keys}
        v = interleaved("W2", lambda f: [exes[f]] + FRAMEWORKS[f]["quiet"], timed_loop, runs, keys)
        label = "W2 passing integer equality check (%s in a loop)" % "{:,}".format(n)
        res.add(label, "ns", row(v))
        res.add(label + ", Vexil light header", "ns", row(v, "vexil_light"))

    # ---- W4: failing check
    if "W4" in only:
        n = sizes["w4_fails"]
        log("W4: building failing modules")
        exes = {f: b.module(f, "%s_w4" % f, [b.source("%s_w4_%d" % (f, n), gen_loop_source(f, n, False))])
                for f in frameworks}
        v = interleaved("W4", lambda f: [exes[f]], timed_loop, runs)
        res.add("W4 failing integer equality check, output to /dev/null", "us",
                {f: (x / 1000 if x is not None else None) for f, x in v.items()})

    # ---- W3, W5, W6: empty cases
    small, large = sizes["w3_cases"], sizes["w3_cases"] * sizes["scale"]
    need_empty = only & {"W3", "W5", "W6"}
    if need_empty:
        one = {f: b.module(f, "%s_one" % f, gen_empty_sources(b, f, 1, 1)) for f in frameworks}
        mods = {}
        # W5 needs only the one-case modules; the large ones cost most of a full run's build.
        if only & {"W3", "W6"}:
            log("W3/W6: building empty-case modules (%d, %d cases)" % (small, large))
            for n in (small, large):
                for f in frameworks:
                    mods[(f, n)] = b.module(f, "%s_empty_%d" % (f, n), gen_empty_sources(b, f, n, sizes["chunk"]))

        def wall(f, cmd):
            dt, _, rc = run(cmd, env=env)
            if rc != 0:
                raise RuntimeError("%s exited with %d" % (" ".join(cmd), rc))
            return dt

        def rss(f, cmd):
            return run(cmd, env=env)[1] / 1024.0

        if "W5" in only:
            # The static variant runs in the same rounds as the others.
            w5 = dict(one)
            w5["vexil_static"] = b.module("vexil", "vexil_one_static", gen_empty_sources(b, "vexil", 1, 1),
                                          static=True)
            keys = frameworks + ["vexil_static"]
            for what, measure, reps, unit, scale in (("start-up", wall, runs * 3, "ms", 1000.0),
                                                      ("peak memory", rss, max(3, runs), "MiB", 1.0)):
                v = interleaved("W5 " + what, lambda f: [w5[f]], measure, reps, keys)
                v = {f: (x * scale if x is not None else None) for f, x in v.items()}
                res.add("W5 %s of a one-case module" % what, unit, row(v))
                res.add("W5 %s of a one-case module, Vexil static library" % what, unit, row(v, "vexil_static"))

        totals = {}
        if "W3" in only:
            for n in (small, large):
                totals[("W3", n)] = interleaved("W3 %d" % n, lambda f: [mods[(f, n)]] + FRAMEWORKS[f]["quiet"],
                                                wall, runs)
            res.add("W3 one empty test case (%s in a module)" % "{:,}".format(small), "us",
                    {f: x * 1e6 / small for f, x in totals[("W3", small)].items()})
            res.add("W3 one empty test case (%s in a module)" % "{:,}".format(large), "us",
                    {f: x * 1e6 / large for f, x in totals[("W3", large)].items()})
            res.add("W3 scaling: total %s / total %s" % ("{:,}".format(large), "{:,}".format(small)), "x",
                    {f: totals[("W3", large)][f] / totals[("W3", small)][f] for f in frameworks})
            v = interleaved("W3 memory", lambda f: [mods[(f, large)]] + FRAMEWORKS[f]["quiet"], rss, 3)
            res.add("W3 peak memory, %s empty cases" % "{:,}".format(large), "MiB", v)

            # Vexil without its guard (no handlers, no alarm) beside the peers as they always run.
            def unguarded_cmd(f, n):
                return [mods[(f, n)]] + FRAMEWORKS[f]["quiet"] + FRAMEWORKS[f].get("unguarded", [])
            for n in (small, large):
                v = interleaved("W3 unguarded %d" % n, lambda f: unguarded_cmd(f, n), wall, runs)
                res.add("W3 one empty test case, Vexil unguarded (%s in a module)" % "{:,}".format(n), "us",
                        {f: x * 1e6 / n for f, x in v.items()})

        if "W6" in only:
            junit_file = os.path.join(work, "junit.xml")
            for n in (small, large):
                def junit_cmd(f, n=n):
                    j = FRAMEWORKS[f]["junit"]
                    return None if j is None else [mods[(f, n)]] + j(junit_file)

                def junit_run(f, cmd, n=n):
                    if os.path.exists(junit_file):
                        os.remove(junit_file)
                    dt = wall(f, cmd)
                    found = count_in_file(junit_file, "<testcase")
                    if found != n:
                        raise RuntimeError("%s: %d testcase elements in the JUnit file, %d expected" % (f, found, n))
                    return dt

                totals[("W6", n)] = interleaved("W6 %d" % n, junit_cmd, junit_run, runs)
            res.add("W6 %s cases with a JUnit file" % "{:,}".format(small), "ms",
                    {f: (x * 1000 if x is not None else None) for f, x in totals[("W6", small)].items()})
            res.add("W6 %s cases with a JUnit file" % "{:,}".format(large), "ms",
                    {f: (x * 1000 if x is not None else None) for f, x in totals[("W6", large)].items()})
            res.add("W6 scaling: total %s / total %s" % ("{:,}".format(large), "{:,}".format(small)), "x",
                    {f: (totals[("W6", large)][f] / totals[("W6", small)][f]
                         if totals[("W6", small)][f] else None) for f in frameworks})

    print("Medians of %d runs (W1, W7: %d compiles per framework, run together; W8: as many builds, one after "
          "another); %s; %d cores" %
          (runs, compile_runs, subprocess.run([CXX, "--version"], stdout=subprocess.PIPE, text=True)
           .stdout.splitlines()[0], os.cpu_count()))
    print_table(res, frameworks)
    print("n/c: not comparable (Catch2 writes no testcase element for a case without assertions)")
    # Every row is Vexil's: one without a figure means a variant silently measured nothing.
    missing = [label for label, _, values, _ in res.rows if values.get("vexil") is None]
    for label in missing:
        log("no Vexil figure in the row '%s'" % label)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
