#!/usr/bin/env python3
"""Sorts sanitizer reports by whose code made the access.

    sanitizer-reports.py APP_FOLDER REPORT...

A report is ours when the first frame outside the sanitizer's own runtime
of any of its access stacks (the access, the previous access, the free)
lies in our code: the player or one of its modules in APP_FOLDER. Our
frames are named with addr2line, since the sanitizer's symbolizer cannot
read the copies the stress runs. Prints the count of each kind and every
report of ours with its first frames; exits 1 when there is one.
"""
import collections
import os
import re
import subprocess
import sys

REPORT_START = re.compile(r"^(WARNING: ThreadSanitizer|==\d+==ERROR: AddressSanitizer)")
ACCESS = re.compile(r"^\s*(Read|Write|Atomic read|Atomic write|Previous read|Previous write|Previous atomic"
                    r"|READ|WRITE|freed by thread|previously allocated|.*SEGV)", re.IGNORECASE)
FRAME = re.compile(r"^\s*#(\d+)\s+(.*)\(([^()+]+)\+0x([0-9a-f]+)\)\s*$")
RUNTIME = ("libtsan.so", "libasan.so")


def ours(module):
    name = os.path.basename(module)
    return name == "Ondalo" or (name.startswith("ondalo_") and name.endswith(".so"))


def symbolize(app, module, offset):
    path = os.path.join(app, os.path.basename(module))
    try:
        out = subprocess.run(["addr2line", "-f", "-C", "-e", path, hex(offset)],
                             capture_output=True, text=True, check=True).stdout.split("\n")
        return f"{out[0]} {os.path.basename(out[1])}"
    except (subprocess.CalledProcessError, IndexError, FileNotFoundError):
        return f"{os.path.basename(module)}+{hex(offset)}"


SUPPRESSED = re.compile(r"^\s*(\d+) (\w+:\S+)\s*$")


def reports(paths, suppressed=None):
    """Yields each report; counts the suppressions the sanitizer says it
    matched (its own lines, not a report) into suppressed."""
    for path in paths:
        current = []
        with open(path, errors="replace") as lines:
            for line in lines:
                if REPORT_START.match(line) and current:
                    yield current
                    current = []
                matched = SUPPRESSED.match(line)
                if matched and not current and suppressed is not None:
                    suppressed[matched.group(2)] += int(matched.group(1))
                if REPORT_START.match(line) or current:
                    current.append(line.rstrip("\n"))
        if current:
            yield current


def first_frames(report):
    """The first frame outside the runtime of each access stack."""
    found, in_access, taken = [], False, False
    for line in report:
        if ACCESS.match(line) or REPORT_START.match(line):
            in_access, taken = True, False
            continue
        frame = FRAME.match(line)
        if not frame:
            if line.strip() and not line.startswith(" "):
                in_access = False
            elif line.strip().startswith(("Location", "Mutex", "Thread")):
                in_access = False
            continue
        if in_access and not taken and not any(r in frame.group(3) for r in RUNTIME):
            # A caller's frame holds its return address: the call is just before.
            offset = int(frame.group(4), 16) - (1 if frame.group(1) != "0" else 0)
            found.append((frame.group(3), offset))
            taken = True
    return found


def main():
    app, paths = sys.argv[1], sys.argv[2:]
    kinds, of_ours, suppressed = collections.Counter(), [], collections.Counter()
    for report in reports(paths, suppressed):
        frames = first_frames(report)
        mine = [f for f in frames if ours(f[0])]
        if mine:
            of_ours.append((report[0], [symbolize(app, *f) for f in mine]))
        else:
            libraries = sorted({os.path.basename(f[0]) for f in frames}) or ["no access stack (lock order, a mutex's use)"]
            kinds[", ".join(libraries)] += 1
    print(f"reports: {sum(kinds.values()) + len(of_ours)}, with an access of ours: {len(of_ours)}")
    for libraries, count in kinds.most_common():
        print(f"  {count:5d}  accesses only in {libraries}")
    for suppression, count in suppressed.most_common():
        print(f"  {count:5d}  suppressed by {suppression}")
    for title, frames in of_ours:
        print(f"OURS: {title.strip()}")
        for frame in frames:
            print(f"    {frame}")
    return 1 if of_ours else 0


if __name__ == "__main__":
    sys.exit(main())
