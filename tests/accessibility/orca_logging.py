#!/usr/bin/python3
"""Debian's own Orca, run as it is, with its debug log written line by line: a test reads the
speech from the log as it comes, where Orca's own buffered file would hold the last lines back.

usage: orca_logging.py LOG [ORCA OPTIONS...]
"""
import builtins
import runpy
import sys

log = sys.argv[1]
plain_open = builtins.open


def line_buffered_open(file, mode="r", buffering=-1, *args, **options):
    if file == log and "w" in mode:
        buffering = 1
    return plain_open(file, mode, buffering, *args, **options)


builtins.open = line_buffered_open
sys.argv = ["orca", "--debug-file=" + log] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
