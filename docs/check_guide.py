#!/usr/bin/env python3
"""Checks every code block of the user guide against an installed package.

Each block must be introduced by an HTML comment on the nearest non-blank line
above it (invisible in the rendered guide); a block without one is an error, so
a new block cannot slip in unchecked.

  <!-- snippet: NAME.cpp -->
      A C++ block: the file docs/snippets/NAME.cpp, quoted verbatim
      (check_snippets.cmake compares them; the build compiles the snippet and
      CTest runs it as docs.NAME).

  <!-- check: cmake OPTIONS -->
      A CMake block, configured and built as a scratch project against the
      package: its CMakeLists.txt is harness=FILE (docs/harness/FILE, for a
      fragment) followed by the block. tests=N: CTest must then list N tests,
      all passing. name=NAME keeps the project (source in work/NAME, build in
      work/NAME/build) for later `check: run in=NAME` blocks.

  <!-- check: run OPTIONS -->
      Shell commands, run by bash one after another in one shell. When some
      lines start with "$ ", those are the commands and the lines after each
      are what it prints (standard output and error together, colour escapes
      removed, trailing blanks ignored), compared line by line; `<time>`
      stands for a duration such as 38us or 2ms. Otherwise every line is a
      command. Each command must exit with 0, unless rc=A,B,... gives the
      statuses in order. creates=GLOB: a file must exist afterwards (an .xml
      file must be well formed); count=N right after it: exactly N of them.

  <!-- check: output cmd=COMMAND OPTIONS -->
      An excerpt of what COMMAND prints: the block's lines must appear in its
      output one after the other (same normalisation and placeholders).

  <!-- check: none: REASON -->
      Not checked here (workflow files of other tools); the reason is required.

Options shared by run and output blocks:
  file=DEST:SRC      copy docs/SRC to DEST in the block's directory;
  edit=OLD=>NEW      replace OLD by NEW in the copied files (OLD must occur);
  exe=NAME:SOURCE    build the copied SOURCE into ./NAME with the package's
                     pkg-config file (vexil-test-main unless the source names
                     its module with VEXIL_TEST_MAIN or VEXIL_TEST_MODULE);
  in=NAME            run in the directory of the cmake block named NAME
                     instead of a fresh one.
Options are shell words: quote values that hold blanks.

With --shown-prefix P, the commands of run and output blocks use P where the
package is installed (the README's /opt/vexil); the check runs them with the
scratch prefix in its place.
"""

import argparse
import glob
import os
import re
import shlex
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

ESCAPE = re.compile(r"\x1b\[[0-9;]*m")
PLACEHOLDERS = {"<time>": r"[0-9]+(?:us|ms)"}
SEPARATOR = "\x1eguide-check-status:"


class BlockError(Exception):
    pass


class Block:
    def __init__(self, line, kind, text, marker):
        self.line = line        # line number of the block's first line in the guide
        self.kind = kind        # "fence:<lang>" or "indented"
        self.text = text        # content, dedented, ending with a newline
        self.marker = marker    # the marker comment's content, or None


def parse_guide(path):
    """Returns the guide's code blocks, fenced and indented, with their markers."""
    lines = open(path, encoding="utf-8").read().split("\n")
    blocks = []
    in_list = False
    i = 0

    def marker_before(k):
        k -= 1
        while k >= 0 and not lines[k].strip():
            k -= 1
        if k >= 0:
            m = re.fullmatch(r"\s*<!--\s*(.*?)\s*-->\s*", lines[k])
            if m:
                return m.group(1)
        return None

    while i < len(lines):
        line = lines[i]
        fence = re.match(r"^(\s*)```(\S*)\s*$", line)
        if fence:
            indent = len(fence.group(1))
            j = i + 1
            while j < len(lines) and not re.match(r"^\s*```\s*$", lines[j]):
                j += 1
            body = [l[indent:] for l in lines[i + 1:j]]
            blocks.append(Block(i + 2, "fence:" + fence.group(2), "\n".join(body) + "\n", marker_before(i)))
            i = j + 1
            continue
        stripped = line.lstrip(" ")
        indent = len(line) - len(stripped)
        prev_blank = i == 0 or not lines[i - 1].strip()
        code_indent = 6 if in_list else 4
        if stripped and prev_blank and indent >= code_indent and not stripped.startswith("<!--"):
            j = i
            while j < len(lines) and (not lines[j].strip() or lines[j].startswith(" " * code_indent)):
                j += 1
            while not lines[j - 1].strip():
                j -= 1
            body = [l[code_indent:] for l in lines[i:j]]
            blocks.append(Block(i + 1, "indented", "\n".join(body) + "\n", marker_before(i)))
            i = j
            continue
        if stripped:
            if re.match(r"^([-*]|[0-9]+\.) ", line):
                in_list = True
            elif indent == 0:
                in_list = False
        i += 1
    return blocks


def parse_options(words):
    """Options as a list of (key, value) pairs, in order (keys may repeat)."""
    options = []
    for w in words:
        if "=" not in w:
            raise BlockError("option without a value: " + w)
        key, value = w.split("=", 1)
        options.append((key, value))
    return options


def single(options, key, default=None):
    values = [v for k, v in options if k == key]
    if len(values) > 1:
        raise BlockError("option given twice: " + key)
    return values[0] if values else default


def normalise(text):
    lines = [ESCAPE.sub("", l).rstrip() for l in text.replace("\r\n", "\n").split("\n")]
    while lines and not lines[-1]:
        lines.pop()
    return lines


def line_pattern(expected):
    parts = re.split("(" + "|".join(map(re.escape, PLACEHOLDERS)) + ")", expected.rstrip())
    return re.compile("".join(PLACEHOLDERS.get(p, re.escape(p)) for p in parts))


def lines_match(expected, actual):
    return len(expected) == len(actual) and all(line_pattern(e).fullmatch(a) for e, a in zip(expected, actual))


def show(lines):
    return "".join("    | " + l + "\n" for l in lines) or "    (nothing)\n"


class Checker:
    def __init__(self, args):
        self.args = args
        self.docs = os.path.dirname(os.path.abspath(__file__))
        self.projects = {}      # name of a cmake block -> its directory, None when it failed
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("VEXIL_TEST_") and not k.startswith("TEST_")
               and k not in ("XML_OUTPUT_FILE", "TESTBRIDGE_TEST_ONLY", "CTEST_PARALLEL_LEVEL")}
        tools = os.path.dirname(os.path.abspath(args.cmake))
        env["PATH"] = tools + os.pathsep + env.get("PATH", "")
        env["PKG_CONFIG_PATH"] = os.path.join(args.prefix, "lib", "pkgconfig")
        if args.shown_prefix:
            # A document that names the prefix says itself where pkg-config looks.
            del env["PKG_CONFIG_PATH"]
        self.env = env

    def run(self, cmd, cwd, what, **kw):
        p = subprocess.run(cmd, cwd=cwd, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=300, **kw)
        out = p.stdout.decode("utf-8", "replace")
        if p.returncode != 0:
            raise BlockError("%s failed (%d):\n%s" % (what, p.returncode, show(normalise(out))))
        return out

    def fresh_dir(self, name):
        d = os.path.join(self.args.work, name)
        shutil.rmtree(d, ignore_errors=True)
        os.makedirs(d)
        return d

    def prepare(self, options, d):
        """Copies the block's files into d, applies its edits, builds its programs."""
        copied = []
        for key, value in options:
            if key == "file":
                dest, _, src = value.partition(":")
                if not src:
                    raise BlockError("file= wants DEST:SRC, got " + value)
                shutil.copyfile(os.path.join(self.docs, src), os.path.join(d, dest))
                copied.append(dest)
        for key, value in options:
            if key == "edit":
                old, sep, new = value.partition("=>")
                if not sep:
                    raise BlockError("edit= wants OLD=>NEW, got " + value)
                hit = False
                for f in copied:
                    path = os.path.join(d, f)
                    text = open(path, encoding="utf-8").read()
                    if old in text:
                        open(path, "w", encoding="utf-8").write(text.replace(old, new))
                        hit = True
                if not hit:
                    raise BlockError("edit: '%s' occurs in none of %s" % (old, ", ".join(copied)))
        for key, value in options:
            if key == "exe":
                name, _, source = value.partition(":")
                text = open(os.path.join(d, source), encoding="utf-8").read()
                package = "vexil-test" if re.search(r"VEXIL_TEST_MAIN|VEXIL_TEST_MODULE", text) else "vexil-test-main"
                flags = self.run(["pkg-config", "--cflags", "--libs", package], d, "pkg-config " + package).split()
                # The source's own relative name, so that logs print it as the guide does.
                self.run([self.args.cxx, "-std=c++17", "-Wall", "-Wextra", "-Werror", source, *flags,
                          "-Wl,-rpath," + os.path.join(self.args.prefix, "lib"), "-o", name], d,
                         "building " + name)

    def check_cmake(self, block, options):
        name = single(options, "name", "cmake-%d" % block.line)
        self.projects[name] = None
        d = self.fresh_dir(name)
        self.prepare([(k, v) for k, v in options if k in ("file", "edit")], d)
        harness = single(options, "harness")
        text = open(os.path.join(self.docs, "harness", harness), encoding="utf-8").read() if harness else ""
        with open(os.path.join(d, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write(text + block.text)
        build = os.path.join(d, "build")
        self.run([self.args.cmake, "-S", d, "-B", build, "-G", self.args.generator,
                  "-DCMAKE_CXX_COMPILER=" + self.args.cxx, "-DCMAKE_PREFIX_PATH=" + self.args.prefix],
                 d, "configuring")
        self.run([self.args.cmake, "--build", build, "-j", "2"], d, "building")
        tests = single(options, "tests")
        if tests is not None:
            listed = self.run([self.args.ctest, "--test-dir", build, "-N"], d, "ctest -N")
            found = len(re.findall(r"^\s*Test\s+#", listed, re.M))
            if found != int(tests):
                raise BlockError("CTest lists %d tests, %s expected:\n%s" % (found, tests, show(normalise(listed))))
            self.run([self.args.ctest, "--test-dir", build, "--output-on-failure"], d, "ctest")
        self.projects[name] = d

    def block_dir(self, block, options):
        project = single(options, "in")
        if project is None:
            d = self.fresh_dir("run-%d" % block.line)
        elif project not in self.projects:
            raise BlockError("in=%s: no cmake block of that name above" % project)
        elif self.projects[project] is None:
            raise BlockError("in=%s: that cmake block failed" % project)
        else:
            d = self.projects[project]
        self.prepare(options, d)
        return d

    def shell(self, commands, d):
        """Runs the commands in one bash; returns [(output, status)] per command."""
        script = []
        for c in commands:
            if self.args.shown_prefix:
                c = c.replace(self.args.shown_prefix, self.args.prefix)
            script.append(c)
            script.append('__s=$?; printf "\\n%s%%d\\n" "$__s"; (exit "$__s")' % SEPARATOR)
        p = subprocess.run(["bash", "-c", "\n".join(script)], cwd=d, env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
        pieces = p.stdout.decode("utf-8", "replace").split(SEPARATOR)
        results = []
        for k in range(len(commands)):
            if k + 1 >= len(pieces):
                raise BlockError("the shell stopped before `%s`" % commands[k])
            text = pieces[k]
            if k > 0:
                text = text.split("\n", 1)[1] if "\n" in text else ""
            status = int(re.match(r"[0-9]+", pieces[k + 1]).group(0))
            results.append((text[:-1] if text.endswith("\n") else text, status))
        return results

    def check_statuses(self, options, commands, statuses):
        wanted = single(options, "rc")
        wanted = [int(x) for x in wanted.split(",")] if wanted else [0] * len(commands)
        if len(wanted) != len(commands):
            raise BlockError("rc= gives %d statuses for %d commands" % (len(wanted), len(commands)))
        for c, got, want in zip(commands, statuses, wanted):
            if got != want:
                raise BlockError("`%s` exited with %d, %d expected" % (c, got, want))

    def check_created(self, options, d):
        for n, (key, value) in enumerate(options):
            if key != "creates":
                continue
            found = sorted(glob.glob(os.path.join(d, value)))
            count = options[n + 1][1] if n + 1 < len(options) and options[n + 1][0] == "count" else None
            if not found or (count is not None and len(found) != int(count)):
                raise BlockError("%s: %d files, %s expected" % (value, len(found), count or "at least 1"))
            for f in found:
                if f.endswith(".xml"):
                    try:
                        ET.parse(f)
                    except ET.ParseError as e:
                        raise BlockError("%s is not well-formed XML: %s" % (f, e))

    def check_run(self, block, options):
        d = self.block_dir(block, options)
        lines = block.text.rstrip("\n").split("\n")
        if any(l.startswith("$ ") for l in lines):
            if not lines[0].startswith("$ "):
                raise BlockError("output before the first command")
            steps = []
            for l in lines:
                if l.startswith("$ "):
                    steps.append((l[2:], []))
                else:
                    steps[-1][1].append(l)
        else:
            steps = [(l, None) for l in lines if l.strip()]
        commands = [c for c, _ in steps]
        results = self.shell(commands, d)
        for (c, expected), (out, _) in zip(steps, results):
            if expected is not None:
                expected = normalise("\n".join(expected))
                actual = normalise(out)
                if not lines_match(expected, actual):
                    raise BlockError("`%s` printed:\n%sthe guide shows:\n%s" % (c, show(actual), show(expected)))
        self.check_statuses(options, commands, [s for _, s in results])
        self.check_created(options, d)

    def check_output(self, block, options):
        d = self.block_dir(block, options)
        cmd = single(options, "cmd")
        if not cmd:
            raise BlockError("check: output needs cmd=")
        [(out, status)] = self.shell([cmd], d)
        self.check_statuses(options, [cmd], [status])
        expected = normalise(block.text)
        actual = normalise(out)
        if not any(lines_match(expected, actual[k:k + len(expected)]) for k in range(len(actual))):
            raise BlockError("`%s` printed:\n%swhich does not hold the guide's lines:\n%s"
                             % (cmd, show(actual), show(expected)))
        self.check_created(options, d)

    def check(self, block):
        m = block.marker
        if block.kind == "fence:cpp":
            if not (m and m.startswith("snippet:")):
                raise BlockError("a C++ block must be a snippet (<!-- snippet: NAME.cpp -->)")
            return "snippet"
        if m is None or not m.startswith("check:"):
            raise BlockError("no <!-- check: ... --> marker")
        spec = m[len("check:"):].strip()
        if spec.startswith("none"):
            if not spec[len("none"):].lstrip(":").strip():
                raise BlockError("check: none needs a reason")
            return "not checked"
        words = shlex.split(spec)
        kind, options = words[0], parse_options(words[1:])
        if kind == "cmake":
            if block.kind != "fence:cmake":
                raise BlockError("check: cmake on a block that is not ```cmake")
            self.check_cmake(block, options)
        elif kind == "run":
            self.check_run(block, options)
        elif kind == "output":
            self.check_output(block, options)
        else:
            raise BlockError("unknown check kind: " + kind)
        return kind


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--guide", required=True)
    ap.add_argument("--prefix", required=True, help="where the package is (or is to be) installed")
    ap.add_argument("--install-from", help="build tree to install into --prefix first")
    ap.add_argument("--shown-prefix", help="the install prefix the document's commands name")
    ap.add_argument("--work", required=True, help="scratch directory")
    ap.add_argument("--cmake", default="cmake")
    ap.add_argument("--ctest", default="ctest")
    ap.add_argument("--cxx", default="g++")
    ap.add_argument("--generator", default="Ninja")
    args = ap.parse_args()
    args.prefix = os.path.abspath(args.prefix)
    args.work = os.path.abspath(args.work)
    if args.install_from:
        shutil.rmtree(args.prefix, ignore_errors=True)
        subprocess.run([args.cmake, "--install", args.install_from, "--prefix", args.prefix],
                       check=True, stdout=subprocess.DEVNULL)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    checker = Checker(args)
    failures = 0
    for block in parse_guide(args.guide):
        where = "%s:%d" % (os.path.basename(args.guide), block.line)
        try:
            print("%s: %s" % (where, checker.check(block)), flush=True)
        except (BlockError, subprocess.TimeoutExpired, OSError) as e:
            failures += 1
            print("%s: FAILED: %s" % (where, e), flush=True)
    if failures:
        print("%d guide block(s) failed" % failures)
        return 1
    print("every guide block checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
