#!/usr/bin/env python3
"""Runs gm_big_output with a JUnit and an XML log at level all: documents with
more than 10 MB of output, one element holding more than 10 MB of text. Each
must be read whole, with its text unchanged, by xmllint without --huge (the
limits of libxml2 and of the readers built on it), by junitparser and by
ElementTree; every CDATA section holds at most 1 MB."""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

try:
    from junitparser import JUnitXml
except ImportError:
    # python3-junitparser installs for the system interpreter.
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

CHECKS = 120000
PASSED = "- message: check i >= 0 has passed\n"


def payload(size):
    # As the module builds it: "<", then whole pieces until size bytes are reached.
    piece = "\u00e9]]>\u20ac "
    n = len(piece.encode())
    return "<" + piece * ((size - 1 + n - 1) // n)


def fail(msg):
    print("FAILED:", msg)
    sys.exit(1)


def main():
    module, workdir = sys.argv[1], sys.argv[2]
    os.makedirs(workdir, exist_ok=True)
    for f in ("j.xml", "x.xml"):
        if os.path.exists(os.path.join(workdir, f)):
            os.remove(os.path.join(workdir, f))
    rc = subprocess.run([module, "--logger=JUNIT,all,j.xml:XML,all,x.xml"], cwd=workdir,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60).returncode
    if rc != 201:
        fail("rc %d, expected 201" % rc)
    junit, xml_log = os.path.join(workdir, "j.xml"), os.path.join(workdir, "x.xml")
    message, failure = payload(3 << 20), payload(2 << 20)

    for doc in (junit, xml_log):
        lint = subprocess.run(["xmllint", "--noout", doc], capture_output=True, text=True)
        if lint.returncode != 0:
            fail("xmllint refuses %s: %s" % (doc, lint.stderr[:400]))
        raw = open(doc, "rb").read()
        longest = max(len(m) for m in re.findall(rb"<!\[CDATA\[(.*?)\]\]>", raw, re.S))
        if longest > 1 << 20:
            fail("%s: a CDATA section of %d bytes" % (doc, longest))

    cases = {c.name: c for suite in [JUnitXml.fromfile(junit)] for c in suite}
    out = cases["chatty"].system_out or ""
    if len(out.encode()) <= 10 * 1000 * 1000:
        fail("system-out of chatty holds %d bytes only" % len(out.encode()))
    if out.count(PASSED) != CHECKS:
        fail("system-out of chatty lists %d passed checks, not %d" % (out.count(PASSED), CHECKS))
    if "- message: " + message + "\n" not in out:
        fail("system-out of chatty lost the 3 MB message")
    results = cases["loud_failure"].result
    if len(results) != 1 or failure not in (results[0].text or ""):
        fail("the failure of loud_failure lost its 2 MB message")

    root = ET.parse(xml_log).getroot()
    infos = root.findall(".//TestCase[@name='chatty']/Info")
    if len(infos) != CHECKS or any(i.text != "check i >= 0 has passed" for i in infos):
        fail("the XML log lists %d passed checks" % len(infos))
    messages = root.findall(".//TestCase[@name='chatty']/Message")
    if [m.text for m in messages] != [message]:
        fail("the XML log's message is not the 3 MB text")
    errors = root.findall(".//TestCase[@name='loud_failure']/Error")
    if len(errors) != 1 or failure not in (errors[0].text or ""):
        fail("the XML log's failure lost its 2 MB message")
    print("ok: %d and %d bytes" % (os.path.getsize(junit), os.path.getsize(xml_log)))


main()
