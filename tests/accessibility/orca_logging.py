#!/usr/bin/python3
"""Debian's own Orca, run as it is, with its debug log written line by line: a test reads the
speech from the log as it comes, where Orca's own buffered file would hold the last lines back.
Each test's Orca has a desktop and a bus of its own: the launcher's search for other Orcas of the
user (every process named orca on the machine, which it would kill with --replace or give way
to) is left out, so that tests running side by side leave each other alone.

usage: orca_logging.py LOG [ORCA OPTIONS...]
"""
import builtins
import importlib.machinery
import importlib.util
import sys

log = sys.argv[1]
plain_open = builtins.open


def line_buffered_open(file, mode="r", buffering=-1, *args, **options):
    if file == log and "w" in mode:
        buffering = 1
    return plain_open(file, mode, buffering, *args, **options)


builtins.open = line_buffered_open
sys.argv = ["orca", "--debug-file=" + log] + sys.argv[2:]
loader = importlib.machinery.SourceFileLoader("orca_launcher", "/usr/bin/orca")
launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader("orca_launcher", loader))
loader.exec_module(launcher)
launcher.otherOrcas = lambda: []
sys.exit(launcher.main())
