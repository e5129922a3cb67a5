#!/usr/bin/env python3
"""Times morvek-ci against Morvek on pathological memory definitions.

For each input below, Morvek and `morvek-ci export` run on the same files in
the same session; compare and check run on the export. Each command runs
RUNS times; the median wall time and the peak resident memory are reported,
and each as a ratio to Morvek's on the same input. The target: an input
that Morvek handles in a second exports in at most 5 seconds, its document
and its memory growing with the input, not with the number of overlapping
pairs.

  identical  one PROGRAM line and 3,000 identical MEMORY lines
  nested     one PROGRAM line and 3,000 MEMORY lines, each inside the one
             before it
  searches   3,000 SEARCH lines over 2,000 program sections: each section
             matched by one search of its own and two more that match every
             name (4,000 ambiguities)
  sections   100,000 sections in one listing

usage: ci_bench.py BUILD_DIR SCRATCH_DIR [RUNS]
"""

import os
import statistics
import subprocess
import sys
import time

ATTRIBUTES = b"                  CONTENTS, ALLOC, LOAD, READONLY, CODE\n"


def listing(path, sections):
    """A section-header listing with the given (name, size, address)."""
    with open(path, "wb") as out:
        out.write(b"\nfirmware.elf:     file format elf32-littlearm\n\n")
        out.write(b"Sections:\n")
        out.write(b"Idx Name          Size      VMA       LMA       "
                  b"File off  Algn\n")
        for index, (name, size, address) in enumerate(sections):
            out.write(b"%3d %-13s %08x  %08x  %08x  %08x  2**2\n"
                      % (index, name, size, address, address, 0x1000))
            out.write(ATTRIBUTES)


def write_lines(path, lines):
    with open(path, "wb") as out:
        out.write(b"".join(line + b"\n" for line in lines))


def generate(scratch):
    small_map = os.path.join(scratch, "small.map")
    listing(small_map, [(b".text", 0x800, 0x0), (b".rodata", 0x100, 0x800),
                        (b".data", 0x40, 0x100000)])
    cases = {}

    path = os.path.join(scratch, "identical.memdef")
    write_lines(path, [b"PROGRAM 0x0 0x10000"] +
                [b"MEMORY 0x100000 0x1000"] * 3000 + [b"SEARCH .text"])
    cases["identical"] = (path, small_map)

    path = os.path.join(scratch, "nested.memdef")
    write_lines(path, [b"PROGRAM 0x0 0x10000"] +
                [b"MEMORY 0x%X 0x%X" % (0x100000 + 16 * i, 0x100000 - 32 * i)
                 for i in range(3000)] + [b"SEARCH .text"])
    cases["nested"] = (path, small_map)

    path = os.path.join(scratch, "searches.memdef")
    write_lines(path, [b"PROGRAM 0x0 0x1000000", b"MEMORY 0x1000000 0x10000"] +
                [b"SEARCH |s%d_ |t%d_" % (i, i) for i in range(2997)] +
                [b"SEARCH s", b"SEARCH |_", b"SEARCH !x"])
    map_path = os.path.join(scratch, "searches.map")
    listing(map_path, [(b".s%d_" % i, 0x10, 0x100 * i) for i in range(2000)])
    cases["searches"] = (path, map_path)

    path = os.path.join(scratch, "sections.memdef")
    write_lines(path, [b"PROGRAM 0x0 0x10000000", b"MEMORY 0x10000000 0x1000000",
                       b"SEARCH text", b"SEARCH |data |bss"])
    map_path = os.path.join(scratch, "sections.map")
    names = [b".text", b".rodata", b".data", b".bss"]
    listing(map_path, [(names[i % 4] + b"%d" % i, 0x10,
                        (0x10000000 if i % 4 >= 2 else 0) + 0x10 * i)
                       for i in range(100000)])
    cases["sections"] = (path, map_path)
    return cases


def run(command, cwd):
    """Wall seconds and exit status of one run."""
    null = os.open(os.devnull, os.O_WRONLY)
    actions = [(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
    here = os.getcwd()
    os.chdir(cwd)
    try:
        start = time.perf_counter()
        pid = os.posix_spawn(command[0], command, os.environ,
                             file_actions=actions)
        _, status = os.waitpid(pid, 0)
        seconds = time.perf_counter() - start
    finally:
        os.chdir(here)
        os.close(null)
    return seconds, os.waitstatus_to_exitcode(status)


def peak_kb(command, cwd):
    """Peak resident memory of one run, as GNU time measures it: a child
    started from this script would count the script's own memory."""
    report = os.path.join(cwd, "time.txt")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + command,
                   cwd=cwd, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    with open(report) as text:
        return int(text.read().split()[-1])


def measure(command, cwd, runs):
    times, codes = [], set()
    for _ in range(runs):
        seconds, code = run(command, cwd)
        times.append(seconds)
        codes.add(code)
    return statistics.median(times), peak_kb(command, cwd), codes


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    build, scratch = argv[1], argv[2]
    runs = int(argv[3]) if len(argv) == 4 else 5
    morvek = os.path.join(build, "Morvek")
    ci = os.path.join(build, "morvek-ci")
    cases = generate(scratch)
    budget = os.path.join(scratch, "budget.txt")
    write_lines(budget, [b"ROM max 90%", b"RAM max 0x6000",
                         b'SEARCH ".text " max 80%'])

    print("median of %d runs; ratio to Morvek on the same input, same session"
          % runs)
    print("%-10s %-16s %9s %7s %9s %7s %10s" %
          ("input", "command", "seconds", "ratio", "peak KB", "ratio",
           "output"))
    failed = False
    for name, (memdef, map_path) in cases.items():
        work = os.path.join(scratch, name)
        os.makedirs(work, exist_ok=True)
        document = os.path.join(work, "export.json")
        commands = [
            ("Morvek", [morvek, "Orbo_mem32_unlimited", memdef, map_path]),
            ("morvek-ci export", [ci, "export", "Orbo_mem32_unlimited",
                                  memdef, map_path, "--output", document]),
            ("morvek-ci compare", [ci, "compare", document, document]),
            ("morvek-ci check", [ci, "check", document, "--budget", budget]),
        ]
        base_seconds = base_kb = None
        for label, command in commands:
            seconds, kb, codes = measure(command, work, runs)
            if base_seconds is None:
                base_seconds, base_kb = seconds, kb
            output = ""
            if label == "morvek-ci export":
                output = "%.1f MB" % (os.path.getsize(document) / 1e6)
            elif label == "Morvek" and os.path.exists(
                    os.path.join(work, "Morvek.amb")):
                output = "amb %.1f MB" % (
                    os.path.getsize(os.path.join(work, "Morvek.amb")) / 1e6)
            if (label == "morvek-ci export" and base_seconds <= 1 and
                    seconds > 5):
                output += " (target 5 s: MISSED)"
                failed = True
            if not codes <= {0, 1}:
                output += " EXIT %s" % sorted(codes)
                failed = True
            print("%-10s %-16s %9.3f %6.1fx %9d %6.1fx %10s" %
                  (name, label, seconds, seconds / base_seconds, kb,
                   kb / base_kb, output))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
