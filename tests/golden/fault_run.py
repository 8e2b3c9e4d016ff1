#!/usr/bin/env python3
"""Runs one fault golden case like run_golden.py, also replacing the fault address
of a stack overflow, which differs from run to run (a null read keeps its
address of eight zeros)."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_golden  # noqa: E402

run_golden.SCRUBBERS.append(
    (re.compile(r"memory access violation at address: 0x(?!00000000:)[0-9a-f]+"),
     "memory access violation at address: 0x<stack>"))

if __name__ == "__main__":
    sys.exit(run_golden.main())
