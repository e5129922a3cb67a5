#!/usr/bin/env python3
"""One browser case of morvek-ci's HTML and SVG reports.

    run_browser_case.py --exe MORVEK_CI --source-dir DIR --work-dir DIR
        --artifacts DIR --name NAME [--chromium PATH]
        (--build "TYPE MEMDEF MAP [EEP]" |
         --base "TYPE MEMDEF MAP" --new "TYPE MEMDEF MAP" [--budget FILE])
        [--hostile NAME] [--generate SECTIONS]

With --build it exports the build and writes its page and its SVG map; with
--base and --new it exports both builds, compares them (JSON) and writes the
page of the change and its SVG map. The commands run in --source-dir, so the
inputs are named as in the README. Then headless Chromium, with the network
switched off, loads each file and the case fails when

- the console shows an error or a warning, a script throws, a dialog opens,
  or any request besides the file itself leaves the page;
- a figure of the page (<data value data-figure>) differs from the export
  document's (or the comparison's) value at its path, or its text is not
  that value rounded as shown; or a figure that must be shown is missing;
- the JSON block differs from the document's summary;
- the map draws a different number of sections than the document places
  (plus those outside every entry);
- the keyboard, the sorting, the filter or the zoom does not work;
- without JavaScript, the figures and the drawings are not all there;
- with --hostile, the section name NAME (markup, a script end tag) is not
  shown as plain text or changes the page.

Screenshots go to --artifacts: NAME.png (the whole page), NAME-top.png (its
first 1600 pixels) and NAME-map.png (the SVG map).
"""

import argparse
import json
import math
import os
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium_session import BrowserError, ChromiumSession  # noqa: E402

FIGURES = """Array.from(document.querySelectorAll('data[data-figure]'),
  e => [e.getAttribute('data-figure'), e.value, e.textContent])"""


class CaseFailure(Exception):
    pass


def run(exe, args, cwd, expect=(0,)):
    result = subprocess.run([exe] + args, cwd=cwd, capture_output=True)
    if result.returncode not in expect:
        raise CaseFailure("morvek-ci %s exited %d: %s" % (
            " ".join(args), result.returncode,
            result.stderr.decode(errors="replace")))
    return result


def lookup(document, path):
    node = document
    for key in path.split("."):
        if isinstance(node, list):
            if not key.isdigit() or int(key) >= len(node):
                raise KeyError(path)
            node = node[int(key)]
        elif isinstance(node, dict) and key in node:
            node = node[key]
        else:
            raise KeyError(path)
    return node


def check_figures(figures, sources, required):
    """Each figure's value is the source's at its path, its text that value
    rounded to the decimals it shows."""
    errors = []
    seen = set()
    for path, value, text in figures:
        source, _, inner = path.rpartition(":")
        seen.add(path)
        try:
            expected = lookup(sources[source], inner)
        except KeyError:
            errors.append("%s: not in the %s document" % (path,
                                                          source or "export"))
            continue
        if expected is None:
            if value != "null" or text != "-":
                errors.append("%s: expected null/'-', page has %r/%r" %
                              (path, value, text))
            continue
        if not isinstance(expected, (int, float)) or isinstance(expected, bool):
            errors.append("%s: not a number in the document" % path)
            continue
        if float(value) != float(expected):
            errors.append("%s: page value %s, document %r" %
                          (path, value, expected))
            continue
        shown = re.fullmatch(r"\+?(-?\d+(?:\.(\d+))?)(%| bits)?", text)
        if not shown:
            errors.append("%s: text %r is no number" % (path, text))
            continue
        decimals = len(shown.group(2) or "")
        if abs(float(shown.group(1)) - expected) > 0.5 * 10 ** -decimals + 1e-9:
            errors.append("%s: text %r is not %r rounded" %
                          (path, text, expected))
    for path in required:
        if path not in seen:
            errors.append("%s: not shown" % path)
    return errors


def summary_of(document):
    summary = {k: v for k, v in document.items()
               if k not in ("sections", "claims", "ambiguities")}
    if isinstance(summary.get("audit"), dict):
        summary["audit"] = {k: v for k, v in summary["audit"].items()
                            if k != "dropped_sections"}
    return summary


def required_build_figures(document):
    required = []
    for area in ("ram", "rom"):
        required += ["%s.%s" % (area, f)
                     for f in ("used", "free", "total", "percent")]
    for i in range(len(document["segments"])):
        required += ["segments.%d.%s" % (i, f)
                     for f in ("used", "free", "total", "percent")]
    if len(document["searches"]) <= 100:
        for i in range(len(document["searches"])):
            required += ["searches.%d.total" % i, "searches.%d.share" % i]
    if document["searches"]:
        required += ["accounted.bytes", "ambiguous.bytes",
                     "audit.unmatched.bytes", "audit.not_counted_again.bytes"]
    if document["eeprom_project"] is not None:
        for part in ("eeprom_project", "eeprom_project.once",
                     "eeprom_project.triple"):
            required += ["%s.%s" % (part, f)
                         for f in ("used", "free", "total", "percent")]
    return required


def required_change_figures(comparison):
    required = []
    rows = ["ram", "rom"] + ["segments.%d" % i for i in
                             range(len(comparison["segments"]))]
    rows += ["searches.%d" % i for i in range(len(comparison["searches"]))]
    for row in rows:
        required += ["compare:%s.%s" % (row, f)
                     for f in ("before", "after", "delta")]
    for i in range(min(len(comparison["sections"]), 100)):
        required.append("compare:sections.%d.delta" % i)
    return required


def drawn_sections(page):
    return page.evaluate("""(() => {
      const map = document.querySelector('svg.map');
      let bands = 0, blocks = 0;
      map.querySelectorAll('.band').forEach(b => bands += +b.dataset.sections);
      map.querySelectorAll('.band .sec:not(.removed)')
         .forEach(r => blocks += +r.dataset.n);
      return [bands, blocks];
    })()""")


def check_interaction(page, errors):
    """The keyboard, sorting, filtering and zoom, as a reader uses them."""
    page.evaluate("document.querySelector('svg.map .band').focus()")
    page.press("ArrowRight")
    tip = page.evaluate("""[document.getElementById('tip').hidden,
        document.getElementById('tip').textContent,
        document.querySelectorAll('svg.map .sel').length,
        document.activeElement.classList.contains('band')]""")
    if tip[0] or not tip[1] or tip[2] != 1 or not tip[3]:
        errors.append("arrow key in a focused band shows no block: %r" % tip)
    elif "\n" not in tip[1] or "\\n" in tip[1]:
        errors.append("the tooltip is not in lines: %r" % tip[1])
    page.press("Escape")

    table = page.evaluate("""(() => {
      const t = document.querySelector('table.sortable#section-table') ||
                document.querySelector('table.sortable#change-table');
      if (!t) return null;
      const th = Array.from(t.tHead.rows[0].cells).find(c =>
          c.classList.contains('n'));
      const column = th.cellIndex;
      th.querySelector('button').click();
      const first = Array.from(t.tBodies[0].rows, r =>
          parseFloat(r.cells[column].dataset.v));
      th.querySelector('button').click();
      const second = Array.from(t.tBodies[0].rows, r =>
          parseFloat(r.cells[column].dataset.v));
      return [th.getAttribute('aria-sort'), first, second];
    })()""")
    if table is not None:
        state, first, second = table
        if first != sorted(first, reverse=True) or second != sorted(second):
            errors.append("sorting by the size column does not sort: %r" %
                          table)
        if state != "ascending":
            errors.append("aria-sort is %r after two clicks" % state)

    filtered = page.evaluate("""(() => {
      const input = document.querySelector('input[data-filter]');
      if (!input) return null;
      const table = document.getElementById(input.dataset.filter);
      const rows = table.tBodies[0].rows;
      const name = rows[rows.length - 1].cells[0].textContent;
      input.value = name;
      input.dispatchEvent(new Event('input'));
      const shown = Array.from(rows).filter(r => !r.hidden);
      const ok = shown.length >= 1 && shown.every(r =>
          r.cells[0].textContent.includes(name));
      input.value = '';
      input.dispatchEvent(new Event('input'));
      return [ok, input.closest('.controls').hidden];
    })()""")
    if filtered is not None and (not filtered[0] or filtered[1]):
        errors.append("the filter does not filter: %r" % filtered)

    zoom = page.evaluate("""(() => {
      const map = document.querySelector('svg.map');
      const rect = map.querySelector('.band .free');
      const before = [map.viewBox.baseVal.width, +rect.getAttribute('width')];
      document.querySelector('[data-zoom=in]').click();
      const after = [map.viewBox.baseVal.width, +rect.getAttribute('width')];
      document.querySelector('[data-zoom=reset]').click();
      const reset = [map.viewBox.baseVal.width, +rect.getAttribute('width')];
      return [before, after, reset];
    })()""")
    before, after, reset = zoom
    if abs(after[1] - 2 * before[1]) > 0.01 or after[0] <= before[0] or \
            reset != before:
        errors.append("zoom does not widen the bands: %r" % zoom)


def check_page(browser, page_file, sources, required, expected_sections,
               artifacts, name, hostile, errors):
    url = pathlib.Path(page_file).resolve().as_uri()
    page = browser.open_page(offline=True)
    seconds = page.load(url)
    figures = page.evaluate(FIGURES)
    errors += check_figures(figures, sources, required)
    block = json.loads(page.evaluate(
        "document.getElementById('morvek-figures').textContent"))
    if "base" in sources:
        expected = {"base": summary_of(sources["base"]),
                    "new": summary_of(sources["new"])}
    else:
        expected = summary_of(sources[""])
    if block != expected:
        errors.append("the JSON block differs from the document's summary")
    bands, blocks = drawn_sections(page)
    if bands != expected_sections or blocks != expected_sections:
        errors.append("the map draws %d sections in its bands and %d in its "
                      "blocks; the document has %d" %
                      (bands, blocks, expected_sections))
    if page.evaluate("performance.getEntriesByType('resource').length"):
        errors.append("the page loaded resources")
    if hostile:
        shown = page.evaluate("""[
            document.querySelectorAll('script').length,
            document.querySelectorAll('img, iframe, object, embed').length,
            Array.from(document.querySelectorAll('#section-table td.name'),
                       c => c.textContent)]""")
        if shown[0] != 2 or shown[1] != 0 or \
                not any(hostile in cell for cell in shown[2]):
            errors.append("a hostile name changed the page: %r" % (shown,))
    page.screenshot(os.path.join(artifacts, name + ".png"))
    page.screenshot(os.path.join(artifacts, name + "-top.png"),
                    max_height=1600)
    check_interaction(page, errors)
    errors += ["%s: %s" % (name, p) for p in page.problems(url)]
    print("%s: %d figures checked, %d sections drawn, loaded in %.2f s" %
          (name, len(figures), bands, seconds))

    # Without JavaScript: the same figures, the drawings, no controls.
    quiet = browser.open_page(offline=True, javascript=False)
    quiet.load(url)
    static = quiet.evaluate(FIGURES)
    drawings = quiet.evaluate(
        "document.querySelectorAll('svg.map, svg.treemap, svg.gauge').length")
    controls = quiet.evaluate("""Array.from(
        document.querySelectorAll('.controls, button[data-search]'))
        .filter(e => e.offsetParent !== null).length""")
    if static != figures:
        errors.append("without JavaScript the figures differ")
    if drawings < 3:
        errors.append("without JavaScript only %d drawings" % drawings)
    if controls:
        errors.append("without JavaScript %d controls that do nothing show" %
                      controls)
    errors += ["%s without JavaScript: %s" % (name, p)
               for p in quiet.problems(url)]


def check_svg(browser, svg_file, expected_sections, artifacts, name, errors):
    url = pathlib.Path(svg_file).resolve().as_uri()
    page = browser.open_page(offline=True, width=1000, height=600)
    page.load(url)
    root, bands = page.evaluate("""[document.documentElement.tagName,
        Array.from(document.querySelectorAll('.band'))
             .reduce((n, b) => n + +b.dataset.sections, 0)]""")
    if root != "svg":
        errors.append("%s: the SVG file's root is %r" % (name, root))
    if bands != expected_sections:
        errors.append("%s: the SVG map draws %d sections, the document has "
                      "%d" % (name, bands, expected_sections))
    page.screenshot(os.path.join(artifacts, name + "-map.png"))
    errors += ["%s SVG: %s" % (name, p) for p in page.problems(url)]


def check_trend(browser, exe, source_dir, work, artifacts, name, errors):
    """The history's trend chart, HTML and SVG, of three builds recorded in
    a fresh SQLite store: loads nothing, draws a line per figure, and names
    every colour in its legend."""
    store = os.path.join(work, name + ".sqlite")
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(store + suffix):
            os.remove(store + suffix)
    history = os.path.join(source_dir, "tests", "ci", "history")
    for day, doc in ((1, "doc_a.json"), (2, "doc_b.json"), (3, "doc_a.json")):
        run(exe, ["history", "record", os.path.join(history, doc),
                  "--commit", "c%d" % day, "--branch", "main",
                  "--time", "2024-05-0%dT10:00:00Z" % day, "--db", store],
            work)
    for form in ("html", "svg"):
        chart = os.path.join(work, "%s.%s" % (name, form))
        run(exe, ["history", "trend", "--branch", "main", "--format", form,
                  "--db", store, "-o", chart], work)
        url = pathlib.Path(chart).resolve().as_uri()
        page = browser.open_page(offline=True, width=1000, height=1100)
        page.load(url)
        lines, legend, cut = page.evaluate("""[
            document.querySelectorAll('polyline, path').length,
            document.documentElement.textContent,
            Array.from(document.querySelectorAll('svg text')).filter(t => {
              const box = t.getBBox(), svg = t.ownerSVGElement;
              const width = svg.viewBox.baseVal && svg.viewBox.baseVal.width
                            || svg.width.baseVal.value;
              return box.x + box.width > width + 0.5;
            }).map(t => t.textContent)]""")
        if cut:
            errors.append("%s %s: texts run past the chart's right edge: %s"
                          % (name, form, cut))
        if lines == 0:
            errors.append("%s %s: the chart draws no line" % (name, form))
        if "blue: RAM" not in legend:
            errors.append("%s %s: the legend names no colour of RAM's line"
                          % (name, form))
        page.screenshot(os.path.join(artifacts, "%s-%s.png" % (name, form)))
        errors += ["%s %s: %s" % (name, form, p) for p in page.problems(url)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--chromium")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--work-dir", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--build")
    parser.add_argument("--base")
    parser.add_argument("--new")
    parser.add_argument("--budget")
    parser.add_argument("--hostile")
    parser.add_argument("--trend", action="store_true",
                        help="the history's trend chart instead of a report")
    parser.add_argument("--generate", type=int,
                        help="build from bench/generate_report_inputs.py "
                             "with this many sections")
    options = parser.parse_args()

    work = os.path.abspath(options.work_dir)
    os.makedirs(work, exist_ok=True)
    os.makedirs(options.artifacts, exist_ok=True)
    exe = os.path.abspath(options.exe)
    cwd = options.source_dir
    page_file = os.path.join(work, options.name + ".html")
    svg_file = os.path.join(work, options.name + ".svg")
    errors = []
    if options.generate:
        subprocess.run([sys.executable, os.path.join(
            options.source_dir, "bench", "generate_report_inputs.py"),
            str(options.generate), work], check=True)
        options.build = "Orbo_mem32_unlimited %s %s" % (
            os.path.join(work, "many.memdef"), os.path.join(work, "many.map"))
    if options.trend:
        try:
            with ChromiumSession(options.chromium) as browser:
                check_trend(browser, exe, os.path.abspath(options.source_dir),
                            work, options.artifacts, options.name, errors)
        except (BrowserError, CaseFailure) as failure:
            errors.append(str(failure))
        return report(errors)
    try:
        if options.build:
            args = options.build.split()
            doc_file = os.path.join(work, options.name + ".json")
            run(exe, ["export"] + args + ["-o", doc_file], cwd)
            run(exe, ["html"] + args + ["-o", page_file], cwd)
            run(exe, ["svg"] + args + ["-o", svg_file], cwd)
            document = json.loads(pathlib.Path(doc_file).read_text())
            sources = {"": document}
            required = required_build_figures(document)
            placed = len(document["sections"])
            outside = sum(1 for s in document["audit"]["dropped_sections"]
                          if s["reason"] == "outside_entries")
        else:
            base_file = os.path.join(work, options.name + "-base.json")
            new_file = os.path.join(work, options.name + "-new.json")
            run(exe, ["export"] + options.base.split() + ["-o", base_file], cwd)
            run(exe, ["export"] + options.new.split() + ["-o", new_file], cwd)
            budget = ["--budget", options.budget] if options.budget else []
            compared = run(exe, ["compare", base_file, new_file, "--format",
                                 "json"] + budget, cwd, expect=(0, 1))
            run(exe, ["html", "--base", base_file, new_file, "-o", page_file]
                + budget, cwd, expect=(compared.returncode,))
            run(exe, ["svg", "--base", base_file, new_file, "-o", svg_file],
                cwd)
            comparison = json.loads(compared.stdout)
            base = json.loads(pathlib.Path(base_file).read_text())
            document = json.loads(pathlib.Path(new_file).read_text())
            sources = {"compare": comparison, "base": base, "new": document}
            required = required_change_figures(comparison)
            placed = len(document["sections"])
            outside = sum(1 for s in document["audit"]["dropped_sections"]
                          if s["reason"] == "outside_entries")
        with ChromiumSession(options.chromium) as browser:
            check_page(browser, page_file, sources, required,
                       placed + outside, options.artifacts, options.name,
                       options.hostile, errors)
            check_svg(browser, svg_file, placed + outside, options.artifacts,
                      options.name, errors)
    except (BrowserError, CaseFailure) as failure:
        errors.append(str(failure))
    return report(errors)


def report(errors):
    """Prints the errors (the first 50); the exit code of the case."""
    if errors:
        for error in errors[:50]:
            print("FAIL " + error, file=sys.stderr)
        if len(errors) > 50:
            print("... and %d more" % (len(errors) - 50), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
