#!/usr/bin/env python3
"""Sums the GoogleTest XML reports of a test run: tests run, passed, failed, skipped per program."""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

totals = [0, 0, 0, 0]
print(f"{'program':<22}{'run':>6}{'passed':>8}{'failed':>8}{'skipped':>9}")
for report in sorted(Path(sys.argv[1]).glob("*.xml")):
    suites = ET.parse(report).getroot()
    cases = suites.iter("testcase")
    run = failed = skipped = 0
    for case in cases:
        if case.get("status") == "notrun" or case.get("result") == "skipped" or case.find("skipped") is not None:
            skipped += 1
            continue
        run += 1
        if case.find("failure") is not None:
            failed += 1
            for f in case.findall("failure"):
                print(f"  FAILED {case.get('classname')}.{case.get('name')}: "
                      f"{(f.get('message') or '').splitlines()[0][:160] if f.get('message') else ''}")
    row = [run, run - failed, failed, skipped]
    totals = [a + b for a, b in zip(totals, row)]
    print(f"{report.stem:<22}{row[0]:>6}{row[1]:>8}{row[2]:>8}{row[3]:>9}")
print(f"{'total':<22}{totals[0]:>6}{totals[1]:>8}{totals[2]:>8}{totals[3]:>9}")
