#!/usr/bin/env python3
"""Times the HTML report of morvek-ci on 100,000 sections.

For a generated build of SECTIONS sections (generate_report_inputs.py) and
for the change from it to a second build with other sizes, it reports the
median wall time of RUNS runs of `morvek-ci export` (for reference),
`morvek-ci html` and `morvek-ci svg`, the size of the files they write, and
the time until headless Chromium has drawn the page: from the start of the
navigation to the first frame after the load event (the page's own clock,
performance.now()), and the first contentful paint.

usage: html_bench.py MORVEK_CI SCRATCH_DIR [RUNS [SECTIONS]]
"""

import os
import pathlib
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "ci", "browser"))
from chromium_session import ChromiumSession  # noqa: E402

DRAWN = """new Promise(done => requestAnimationFrame(() =>
  requestAnimationFrame(() => done([performance.now(),
    performance.getEntriesByType('navigation')[0].loadEventEnd,
    (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime
      || null]))))"""


def timed(command, runs):
    times = []
    for _ in range(runs):
        start = time.monotonic()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        times.append(time.monotonic() - start)
    return statistics.median(times)


def drawn(browser, path, runs):
    """Median milliseconds until drawn, until the load event, and to the
    first contentful paint, each load in a fresh tab."""
    results = []
    for _ in range(runs):
        page = browser.open_page(offline=True)
        page.load(pathlib.Path(path).resolve().as_uri())
        results.append(page.evaluate(DRAWN, await_promise=True))
        problems = page.problems(pathlib.Path(path).resolve().as_uri())
        if problems:
            raise SystemExit("the page has problems: %s" % problems[:3])
    medians = []
    for i in range(3):
        known = [r[i] for r in results if r[i] is not None]
        medians.append(statistics.median(known) if known else None)
    return medians


def main():
    exe, scratch = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    sections = int(sys.argv[4]) if len(sys.argv) > 4 else 100000
    generator = os.path.join(HERE, "generate_report_inputs.py")
    subprocess.run([sys.executable, generator, str(sections), scratch],
                   check=True)
    subprocess.run([sys.executable, generator, str(sections), scratch, "7",
                    "next"], check=True)
    inputs = ["Orbo_mem32_unlimited", os.path.join(scratch, "many.memdef"),
              os.path.join(scratch, "many.map")]
    next_inputs = ["Orbo_mem32_unlimited",
                   os.path.join(scratch, "next.memdef"),
                   os.path.join(scratch, "next.map")]
    out = lambda name: os.path.join(scratch, name)  # noqa: E731
    subprocess.run([exe, "export"] + inputs + ["-o", out("base.json")],
                   check=True)
    subprocess.run([exe, "export"] + next_inputs + ["-o", out("new.json")],
                   check=True)
    commands = [
        ("export", [exe, "export"] + inputs + ["-o", out("many.json")],
         out("many.json")),
        ("html", [exe, "html"] + inputs + ["-o", out("many.html")],
         out("many.html")),
        ("svg", [exe, "svg"] + inputs + ["-o", out("many.svg")],
         out("many.svg")),
        ("html --base", [exe, "html", "--base", out("base.json"),
                         out("new.json"), "-o", out("change.html")],
         out("change.html")),
    ]
    print("%d sections, median of %d runs" % (sections, runs))
    print("%-12s %10s %12s" % ("command", "time", "output"))
    for name, command, written in commands:
        seconds = timed(command, runs)
        print("%-12s %8.3f s %9.1f KiB" % (
            name, seconds, os.path.getsize(written) / 1024))
    with ChromiumSession(None) as browser:
        for name in ("many.html", "change.html"):
            until_drawn, load, paint = drawn(browser, out(name), runs)
            print("%-12s drawn after %.0f ms (load event %.0f ms, first "
                  "contentful paint %s)" % (
                      name, until_drawn, load,
                      "%.0f ms" % paint if paint is not None else "not told"))


if __name__ == "__main__":
    main()
