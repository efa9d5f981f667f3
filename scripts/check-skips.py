#!/usr/bin/env python3
"""Fails when a test that must run was skipped: check-skips.py JUNIT.xml

A test skips itself with "missing input" when what it tests against is not there (the shared
corpus, the VRML checker, another reader); such a test checked nothing, so CI must not pass on
it. Skips for the machine (a superuser for whom permissions do not bind, no /dev/full) are
listed and allowed.
"""
import sys
import xml.etree.ElementTree as ElementTree

MARKER = "missing input"


def main(path):
    root = ElementTree.parse(path).getroot()
    refused, allowed = [], []
    for case in root.iter("testcase"):
        if case.get("status") != "notrun" or case.find("skipped") is None:
            continue
        output = case.findtext("system-out") or ""
        reason = next((line.strip() for line in output.splitlines() if MARKER in line), None)
        if reason is not None:
            refused.append((case.get("name"), reason))
        else:
            allowed.append(case.get("name"))
    for name in allowed:
        print(f"skipped for this machine: {name}")
    for name, reason in refused:
        print(f"skipped, but must run: {name}: {reason}", file=sys.stderr)
    if refused:
        print(f"{len(refused)} tests did not really run; provide their inputs", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: check-skips.py JUNIT.xml")
    sys.exit(main(sys.argv[1]))
