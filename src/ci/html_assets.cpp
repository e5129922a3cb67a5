/*
 * Hands out the two fixed texts, a style sheet and a script, that the HTML report pages embed
 * whole. The page markup, the CSS and the script meet through shared class names, ids and data
 * attributes: `.dim`, `.sel`, `#tip`, `[data-tip]`, `[data-zoom]`, `[data-search]`,
 * `[data-filter]`, `#map-scroll`, `#zoom-level`, `aria-sort` and the `--zoom` custom property. The
 * CSS styles states the script sets, and the script rewrites attributes the CSS reads. Renaming
 * any of these on one side only breaks tooltips, sorting, filtering, zooming or dimming without
 * any build error.
 */
#include "ci/html_assets.h"

namespace morvek {

// Returns a pointer to a string literal, which has static storage, so callers can stream it or
// keep it without copying or freeing. The rule `[hidden]{display:none!important}` matters:
// `.controls` sets `display:flex`, which would otherwise win over the `hidden` attribute the page
// puts on its zoom and filter controls. Those controls must stay invisible until the script
// removes the attribute, because they do nothing without the script.
const char* page_style_sheet() {
  // `.n` right-aligns and uses tabular digits; the script also reads this class on a header to
  // choose a numeric sort. `th[aria-sort=...]` draws the arrow for the value the sort code sets.
  // `.scroll svg.map` takes its width from `--zoom` (1 when unset) with `max-width:none`, so the
  // map widens inside the scrolling box as the script raises the factor. `#tip` is fixed and has
  // `pointer-events:none`, so the pointer passes through it to the blocks beneath. In print, the
  // controls and the tip are hidden and the scroll box is unclipped.
  return R"css(
:root{color-scheme:light}
[hidden]{display:none!important}
body{margin:0;font:15px/1.45 system-ui,-apple-system,"Segoe UI",sans-serif;color:#111;background:#fff}
header,main,footer{max-width:1060px;margin:0 auto;padding:0 16px}
h1{font-size:1.6em;margin:.7em 0 .2em}
h2{font-size:1.25em;margin:1.6em 0 .5em;padding-bottom:.2em;border-bottom:1px solid #bbb}
h3{font-size:1.05em;margin:1.2em 0 .4em}
p{margin:.4em 0}
code{font:13px/1.3 monospace;background:#f0f0f0;padding:0 .25em;overflow-wrap:anywhere}
nav ul{list-style:none;display:flex;flex-wrap:wrap;gap:4px 14px;padding:0;margin:.6em 0}
a{color:#0b4f86}
table{border-collapse:collapse;margin:.5em 0}
th,td{padding:3px 8px;text-align:left;border-bottom:1px solid #ddd;vertical-align:middle}
thead th{border-bottom:2px solid #888;white-space:nowrap}
.n{text-align:right;font-variant-numeric:tabular-nums}
td.name{max-width:420px;overflow-wrap:anywhere}
.findings{padding-left:0;list-style:none}
.findings li{margin:.35em 0;padding:.3em .6em;border-left:5px solid #0072B2;background:#f4f8fb}
.findings li.problem{border-left-color:#D55E00;background:#fdf3ec}
.sev{font-weight:bold;margin-right:.4em}
.problem .sev{color:#A33A00}
.scroll{overflow:auto;border:1px solid #ccc;max-height:85vh}
svg.mv{display:block;max-width:100%;height:auto}
.scroll svg.map{width:calc(var(--zoom,1)*100%);max-width:none}
svg.gauge{display:inline-block;vertical-align:middle;width:240px}
.controls{display:flex;flex-wrap:wrap;gap:8px;align-items:center;margin:.4em 0}
button{font:inherit;padding:1px 8px}
th button{background:none;border:0;padding:0;font-weight:bold;cursor:pointer;text-decoration:underline dotted;color:inherit}
th[aria-sort=ascending] button::after{content:" \25B2"}
th[aria-sort=descending] button::after{content:" \25BC"}
:focus-visible{outline:3px solid #000;outline-offset:2px;box-shadow:0 0 0 5px #ffd84d}
svg .band:focus{outline:none}
svg .band:focus-visible .free{stroke:#000;stroke-width:3}
.dim{opacity:.15}
.sw{display:inline-block;vertical-align:middle;margin-right:6px}
.legend{list-style:none;padding:0;display:flex;flex-wrap:wrap;gap:4px 18px}
.legend li{white-space:nowrap}
.note{color:#444;font-size:.92em}
.grew{color:#A33A00;font-weight:bold}
.fell{color:#0b4f86;font-weight:bold}
.broken{color:#A33A00;font-weight:bold}
#tip{position:fixed;z-index:10;max-width:440px;background:#111;color:#fff;padding:6px 9px;font:12px/1.4 sans-serif;white-space:pre-wrap;pointer-events:none;border-radius:3px}
.vh{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}
footer{margin:2.5em auto 2em;color:#555;font-size:.9em}
@media print{.controls,#tip{display:none}.scroll{overflow:visible;max-height:none;border:0}}
)css";
}

// Moves each `<title>` under a drawn rect or path into a `data-tip` attribute and deletes it, so
// the browser's own tooltip never shows alongside the script's. `show` places the tip 18px below
// the pointer, or above it when that would cross the window bottom less 8px, and clamps it 8px
// inside the side edges. Pointer moves off a tipped element hide the tip unless a block is chosen
// by keyboard. In a focused band, Right with nothing chosen picks the first block and Left picks
// the last, without wrapping at either end. Blur and Escape clear the choice.
const char* page_script() {
  // A header's first click sorts numeric columns (class `n`) descending and others ascending;
  // later clicks flip. Keys come from `data-v`, else the cell text; unparsable numbers become
  // -Infinity. Rows are re-appended in the new order, and only the first tbody moves. The filter
  // hides first-tbody rows whose first cell lacks the lowercased text. Zoom scales every band rect
  // and text x about the first `.free` frame's left edge and widens the drawing by `bar*(z-1)`:
  // with width 1000, bar 800 and z 2, the viewBox becomes 1800 wide and `--zoom` 1.8. Zoom stays
  // between 1 and 256. A search button dims every block lacking its class, and a second click
  // undoes this.
  return R"js(
(function () {
  'use strict';
  var each = function (list, f) { Array.prototype.forEach.call(list, f); };
  var tip = document.getElementById('tip');
  var selected = null;

  // The <title> of a drawn block becomes its tooltip, shown at the pointer.
  each(document.querySelectorAll('svg.mv rect > title, svg.mv path > title'),
       function (t) {
         t.parentNode.setAttribute('data-tip', t.textContent);
         t.parentNode.removeChild(t);
       });
  function show(text, x, y) {
    tip.textContent = text;
    tip.hidden = false;
    var w = tip.offsetWidth, h = tip.offsetHeight;
    var top = y + 18 + h > window.innerHeight - 8 ? y - h - 12 : y + 18;
    tip.style.left = Math.max(8, Math.min(x + 14, window.innerWidth - w - 8)) + 'px';
    tip.style.top = Math.max(8, top) + 'px';
  }
  function hide() { tip.hidden = true; }
  document.addEventListener('pointermove', function (e) {
    var el = e.target.closest ? e.target.closest('[data-tip]') : null;
    if (el) show(el.getAttribute('data-tip'), e.clientX, e.clientY);
    else if (!selected) hide();
  });
  document.addEventListener('keydown', function (e) {
    if (e.key === 'Escape') { select(null); hide(); }
  });

  // In a focused band, the arrow keys, Home and End choose a block.
  function select(el) {
    if (selected) selected.classList.remove('sel');
    selected = el;
    if (!el) { hide(); return; }
    el.classList.add('sel');
    var r = el.getBoundingClientRect();
    show(el.getAttribute('data-tip') || '', r.left + r.width / 2, r.bottom);
  }
  each(document.querySelectorAll('svg.mv .band'), function (band) {
    band.addEventListener('keydown', function (e) {
      var blocks = band.querySelectorAll('.sec');
      if (!blocks.length) return;
      var i = Array.prototype.indexOf.call(blocks, selected), next;
      if (e.key === 'ArrowRight') next = i < 0 ? 0 : Math.min(i + 1, blocks.length - 1);
      else if (e.key === 'ArrowLeft') next = i < 0 ? blocks.length - 1 : Math.max(i - 1, 0);
      else if (e.key === 'Home') next = 0;
      else if (e.key === 'End') next = blocks.length - 1;
      else return;
      e.preventDefault();
      select(blocks[next]);
    });
    band.addEventListener('blur', function () { select(null); });
  });

  // Sorting: a header button sorts the rows by its column.
  each(document.querySelectorAll('table.sortable'), function (table) {
    var heads = table.tHead.rows[0].cells;
    each(heads, function (th, column) {
      var button = th.querySelector('button');
      if (!button) return;
      button.addEventListener('click', function () {
        var numeric = th.classList.contains('n');
        var current = th.getAttribute('aria-sort');
        var descending = current ? current === 'ascending' : numeric;
        each(heads, function (h) { h.removeAttribute('aria-sort'); });
        th.setAttribute('aria-sort', descending ? 'descending' : 'ascending');
        var body = table.tBodies[0];
        var rows = Array.prototype.slice.call(body.rows);
        var key = function (row) {
          var cell = row.cells[column];
          var v = cell.getAttribute('data-v');
          if (!numeric) return v !== null ? v : cell.textContent;
          var n = parseFloat(v);
          return isNaN(n) ? -Infinity : n;
        };
        rows.sort(function (a, b) {
          var x = key(a), y = key(b);
          var c = numeric ? (x < y ? -1 : x > y ? 1 : 0) : String(x).localeCompare(String(y));
          return descending ? -c : c;
        });
        rows.forEach(function (row) { body.appendChild(row); });
      });
    });
  });

  // Filtering the listed rows by name.
  each(document.querySelectorAll('input[data-filter]'), function (input) {
    var table = document.getElementById(input.getAttribute('data-filter'));
    var status = document.getElementById(input.getAttribute('data-status'));
    input.closest('.controls').hidden = false;
    input.addEventListener('input', function () {
      var text = input.value.toLowerCase(), shown = 0, rows = table.tBodies[0].rows;
      each(rows, function (row) {
        var hit = row.cells[0].textContent.toLowerCase().indexOf(text) >= 0;
        row.hidden = !hit;
        if (hit) shown++;
      });
      status.textContent = text ? shown + ' of ' + rows.length + ' listed rows match' : '';
    });
  });

  // Zooming the map: the bands grow wider by the factor, the text keeps
  // its size, the middle of the view stays put.
  var box = document.getElementById('map-scroll'), zoom = 1;
  var map = box && box.querySelector('svg.map');
  if (map) {
    var view = map.viewBox.baseVal, width = view.width, height = view.height;
    var frame = map.querySelector('.band .free');
    var left = frame ? +frame.getAttribute('x') : 0;
    var bar = frame ? +frame.getAttribute('width') : width;
    var placed = [];
    each(map.querySelectorAll('.band rect, .band text'), function (el) {
      placed.push([el, +el.getAttribute('x'), +(el.getAttribute('width') || 0)]);
    });
    var markers = map.querySelectorAll('.band path');
    var zoomTo = function (z) {
      var middle = (box.scrollLeft + box.clientWidth / 2) / box.scrollWidth;
      zoom = z;
      placed.forEach(function (p) {
        p[0].setAttribute('x', left + (p[1] - left) * z);
        if (p[2]) p[0].setAttribute('width', p[2] * z);
      });
      each(markers, function (m) {
        m.setAttribute('transform', 'translate(' + bar * (z - 1) + ' 0)');
      });
      map.setAttribute('viewBox', '0 0 ' + (width + bar * (z - 1)) + ' ' + height);
      map.setAttribute('width', width + bar * (z - 1));
      box.style.setProperty('--zoom', (width + bar * (z - 1)) / width);
      box.scrollLeft = middle * box.scrollWidth - box.clientWidth / 2;
      document.getElementById('zoom-level').textContent = (z * 100) + '%';
    };
    each(document.querySelectorAll('[data-zoom]'), function (button) {
      button.closest('.controls').hidden = false;
      button.addEventListener('click', function () {
        var how = button.getAttribute('data-zoom');
        zoomTo(how === 'in' ? Math.min(zoom * 2, 256) : how === 'out' ? Math.max(zoom / 2, 1) : 1);
      });
    });
  }

  // Showing one search: every other block of the drawings is dimmed.
  var shownSearch = null;
  each(document.querySelectorAll('button[data-search]'), function (button) {
    button.hidden = false;
    button.addEventListener('click', function () {
      var css = button.getAttribute('data-search');
      shownSearch = shownSearch === css ? null : css;
      each(document.querySelectorAll('button[data-search]'), function (b) {
        b.setAttribute('aria-pressed', String(b.getAttribute('data-search') === shownSearch));
      });
      each(document.querySelectorAll('svg.mv .sec, svg.mv .tile'), function (el) {
        el.classList.toggle('dim', shownSearch !== null && !el.classList.contains(shownSearch));
      });
    });
  });
})();
)js";
}

}  // namespace morvek
