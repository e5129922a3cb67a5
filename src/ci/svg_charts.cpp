/*
 * Writes the report's SVG figures as strings: a usage gauge, a before/after gauge, a stacked bar,
 * and a treemap of program segments and their sections. Every figure is built in a classic-locale
 * stream, opened by open_svg and closed with "</svg>" by its own function. Rectangles carry the
 * CSS classes of the picture_style fills. The treemap writer groups the picture's program sections
 * by segment and lays the segments out with squarify. Inside each segment it lays out the
 * sections, merging small ones first, and a large enough section is split again into its symbols
 * or files one level down.
 */
#include "ci/svg_charts.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <numeric>
#include <sstream>

#include "ci/compare_output_parts.h"
#include "ci/markup_text.h"
#include "ci/treemap.h"

namespace morvek {

namespace {

// Assumed pixel width of one label character; label_chars divides the space for a label by it to
// decide where label_text cuts the name.
constexpr double kCharWidth = 6.6;

std::ostringstream svg_stream() {
  // The classic locale keeps numbers written to the stream, such as counts, free of digit grouping
  // and local decimal signs, whatever the process locale is.
  std::ostringstream out;
  out.imbue(std::locale::classic());
  return out;
}

void open_svg(std::ostream& out, double width, double height,
              const std::string& title, const char* kind) {
  // The same width and height serve as viewBox and size, so one drawing unit is one pixel. The
  // title goes through markup_text before it enters both the attribute and the element.
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"mv " << kind
      << "\" viewBox=\"0 0 " << coord(width) << ' ' << coord(height)
      << "\" width=\"" << coord(width) << "\" height=\"" << coord(height)
      << "\" role=\"img\" aria-label=\"" << markup_text(title) << "\"><title>"
      << markup_text(title) << "</title>";
}

void draw_rect(std::ostream& out, const char* css, double x, double y, double w,
               double h, const std::string& title = std::string()) {
  out << "<rect class=\"" << css << "\" x=\"" << coord(x) << "\" y=\""
      << coord(y) << "\" width=\"" << coord(w) << "\" height=\"" << coord(h)
      << "\"";
  // Without a title the rect closes itself; with one, the title text goes through markup_lines
  // into a child <title>.
  if (title.empty()) {
    out << "/>";
  } else {
    out << "><title>" << markup_lines(title) << "</title></rect>";
  }
}

constexpr double kGaugeWidth = 240;
constexpr double kGaugeHeight = 16;

}  // namespace

// The scale is the larger of total and used, so overuse still fits the width. For example, used
// 300 and total 200 give a unit of 0.8: the used part is 160 wide, the over part starts at 160 and
// is 80 wide, and a line marks the total at 160.
std::string gauge_svg(double used, double total, const std::string& title) {
  std::ostringstream out = svg_stream();
  open_svg(out, kGaugeWidth, kGaugeHeight, title, "gauge");
  const double scale_total = std::max(total, used);
  // A zero or negative scale gives a unit of 0, which avoids a division by zero and makes every
  // part zero wide.
  const double unit = scale_total > 0 ? kGaugeWidth / scale_total : 0;
  draw_rect(out, "free", 0.5, 0.5, kGaugeWidth - 1, kGaugeHeight - 1);
  const double within = std::min(used, total);
  if (within > 0)
    draw_rect(out, "used", 0.5, 0.5, within * unit, kGaugeHeight - 1);
  if (used > total) {
    draw_rect(out, "over", total * unit, 0.5, (used - total) * unit,
              kGaugeHeight - 1);
    out << "<path d=\"M" << coord(total * unit) << " 0v" << coord(kGaugeHeight)
        << "\" stroke=\"#000\" stroke-width=\"2\"/>";
  }
  out << "</svg>";
  return out.str();
}

// Scaled to the largest of total, before and after. The part both builds share is drawn as "same",
// growth follows it, and shrinkage becomes an inset "removed" box.
std::string change_gauge_svg(double before, double after, double total,
                             const std::string& title) {
  std::ostringstream out = svg_stream();
  open_svg(out, kGaugeWidth, kGaugeHeight, title, "gauge");
  const double scale_total = std::max({total, before, after});
  const double unit = scale_total > 0 ? kGaugeWidth / scale_total : 0;
  draw_rect(out, "free", 0.5, 0.5, kGaugeWidth - 1, kGaugeHeight - 1);
  const double both = std::min(before, after);
  if (both > 0) draw_rect(out, "same", 0.5, 0.5, both * unit, kGaugeHeight - 1);
  if (after > before) {
    draw_rect(out, "grown", both * unit, 0.5, (after - before) * unit,
              kGaugeHeight - 1);
  } else if (before > after) {
    // The inset box is at least 0.5 wide, so even a tiny shrink stays visible. For example, before
    // 100, after 80 and total 200 give a unit of 1.2: same is 96 wide, and removed starts at 96.75
    // and is 22.5 wide.
    draw_rect(out, "removed", both * unit + 0.75, 1.25,
              std::max((before - after) * unit - 1.5, 0.5), kGaugeHeight - 2.5);
  }
  // The total line is only drawn when before or after goes past a positive total; otherwise the
  // total is the right edge already.
  if (total > 0 && total < scale_total) {
    out << "<path d=\"M" << coord(total * unit) << " 0v" << coord(kGaugeHeight)
        << "\" stroke=\"#000\" stroke-width=\"2\"/>";
  }
  out << "</svg>";
  return out.str();
}

// The caller passes scale_total, so several bars can share one scale; parts that add up to more
// than the scale run past the width.
std::string stacked_bar_svg(const std::vector<bar_part>& parts,
                            double scale_total, const std::string& title) {
  constexpr double kWidth = 960;
  constexpr double kHeight = 30;
  std::ostringstream out = svg_stream();
  open_svg(out, kWidth, kHeight, title, "bar");
  draw_rect(out, "free", 0.5, 0.5, kWidth - 1, kHeight - 1);
  const double unit = scale_total > 0 ? (kWidth - 1) / scale_total : 0;
  double x = 0.5;
  std::size_t merged = 0;
  double merged_bytes = 0;
  double merged_x = 0;
  const auto flush = [&]() {
    if (merged == 0) return;
    draw_rect(out, ("sec " + grouped_fill().css_class).c_str(), merged_x, 0.5,
              std::max(merged_bytes * unit, 1.0), kHeight - 1,
              std::to_string(merged) + " more, " + bytes_text(merged_bytes) +
                  " bytes together, each too small to draw");
    merged = 0;
    merged_bytes = 0;
  };
  for (const bar_part& part : parts) {
    // A part whose bytes are zero, negative or not a number is skipped and takes no space.
    if (!(part.bytes > 0)) continue;
    const double width = part.bytes * unit;
    // A run of consecutive parts each under one unit wide becomes one grouped box at the run's
    // start, at least 1 wide. x still moves by their true widths, so later parts keep their scaled
    // positions.
    if (width < 1) {
      if (merged == 0) merged_x = x;
      ++merged;
      merged_bytes += part.bytes;
      x += width;
      continue;
    }
    // A wide part ends the current run, so runs of small parts split by wide ones become separate
    // groups.
    flush();
    draw_rect(out, ("sec " + part.paint.css_class).c_str(), x, 0.5, width,
              kHeight - 1, part.title);
    // Only parts over 40 wide get a label, cut to what fits in the width less 6; " d" makes it
    // white on dark fills.
    if (width > 40 && !part.label.empty()) {
      out << "<text class=\"lab" << (part.paint.dark ? " d" : "") << "\" x=\""
          << coord(x + 3) << "\" y=\"" << coord(kHeight / 2 + 4) << "\">"
          << label_text(part.label,
                        label_chars(width - 6, kCharWidth))
          << "</text>";
    }
    x += width;
  }
  // Emits a run of small parts left open at the end of the list.
  flush();
  out << "</svg>";
  return out.str();
}

namespace {

constexpr double kMapWidth = 1000;
constexpr double kMapHeight = 520;
// Area is in square drawing units: a tile under 24 square units is merged, and a section shows its
// parts from 2400 square units.
constexpr double kMinTileArea = 24;     // smaller items are merged
constexpr std::size_t kMaxTiles = 400;  // per rectangle
constexpr double kHeaderHeight = 16;
constexpr double kPartsMinArea = 2400;  // a section shows its parts

struct tile_item {
  double bytes = 0;
  std::string name;   // plain text
  std::string title;  // plain text
  fill paint;
  std::size_t count = 1;  // sections (or parts) it stands for
  const picture_section* section = nullptr;
};

// Sorts `items` by bytes, largest first, and merges the tail that would be
// drawn smaller than kMinTileArea, or beyond kMaxTiles, into one item.
void merge_small(std::vector<tile_item>& items, double area, const char* what) {
  // Largest first, as squarify expects; the stable sort keeps equal sizes in their given order.
  std::stable_sort(
      items.begin(), items.end(),
      [](const tile_item& a, const tile_item& b) { return a.bytes > b.bytes; });
  double total = 0;
  for (const tile_item& item : items) total += item.bytes;
  // A total of zero or not a number leaves nothing to draw, so the list is emptied.
  if (!(total > 0)) {
    items.clear();
    return;
  }
  const double unit = area / total;
  std::size_t keep = 0;
  // Because the items are sorted, this keeps the leading items whose share of `area` reaches
  // kMinTileArea, up to kMaxTiles; the first small one ends the run.
  while (keep < items.size() && keep < kMaxTiles &&
         items[keep].bytes * unit >= kMinTileArea) {
    ++keep;
  }
  // If everything is kept, or only one item would be merged, the list is left as sorted.
  if (keep + 1 >= items.size()) return;  // merging one item gains nothing
  tile_item rest;
  rest.paint = grouped_fill();
  // The count starts at 0 and adds each merged item's count, so merging an already merged item
  // still counts every section inside it.
  rest.count = 0;
  for (std::size_t i = keep; i < items.size(); ++i) {
    rest.bytes += items[i].bytes;
    rest.count += items[i].count;
  }
  rest.name = std::to_string(rest.count) + " small " + what;
  rest.title = rest.name + ", " + bytes_text(rest.bytes) + " bytes";
  items.resize(keep);
  items.push_back(std::move(rest));
}

// Holds references only, so the picture, changes and parts string must outlive it; treemap_svg
// builds and uses it in a single statement. parts_ is "symbols" or "files"; any other value shows
// no parts.
class treemap_writer {
 public:
  treemap_writer(const memory_picture& picture, const map_changes* changes,
                 const std::string& parts, std::ostream& out)
      : picture_(picture), changes_(changes), parts_(parts), out_(out) {}

  void write();

 private:
  void tiles(std::vector<tile_item>& items, const rect& bounds, int depth,
             const std::string& context);
  void label(const rect& r, const tile_item& item, bool header);

  const memory_picture& picture_;
  const map_changes* changes_;
  const std::string& parts_;
  std::ostream& out_;
};

void treemap_writer::label(const rect& r, const tile_item& item, bool header) {
  // Tiles smaller than 30 by 13 get no text. A header puts the size after the name on one line and
  // never uses the dark class. Other tiles get the size on a second line once they are 28 high.
  if (r.width < 30 || r.height < 13) return;
  const std::size_t chars = label_chars(r.width - 6, kCharWidth);
  out_ << "<text class=\"lab" << (item.paint.dark && !header ? " d" : "")
       << "\" x=\"" << coord(r.x + 3) << "\" y=\"" << coord(r.y + 12) << "\">"
       << label_text(item.name + (header ? "  " + size_text(item.bytes) : ""),
                     chars)
       << "</text>";
  if (!header && r.height >= 28) {
    out_ << "<text class=\"lab" << (item.paint.dark ? " d" : "") << "\" x=\""
         << coord(r.x + 3) << "\" y=\"" << coord(r.y + 25) << "\">"
         << label_text(size_text(item.bytes), chars) << "</text>";
  }
}

void treemap_writer::tiles(std::vector<tile_item>& items, const rect& bounds,
                           int depth, const std::string& context) {
  const std::vector<double> weights = [&] {
    std::vector<double> w;
    for (const tile_item& item : items) w.push_back(item.bytes);
    return w;
  }();
  // The rectangles follow the weights' order, so `items` must already be sorted largest first,
  // which merge_small does.
  const std::vector<rect> placed = squarify(weights, bounds);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const tile_item& item = items[i];
    const rect& r = placed[i];
    // Rectangles with no width or height are drawn as nothing.
    if (r.width <= 0 || r.height <= 0) continue;
    out_ << "<rect class=\"tile " << item.paint.css_class << "\" data-n=\""
         << item.count << "\" x=\"" << coord(r.x) << "\" y=\"" << coord(r.y)
         << "\" width=\"" << coord(r.width) << "\" height=\"" << coord(r.height)
         << "\"><title>" << markup_lines(item.title + context)
         << "</title></rect>";
    const picture_section* section = item.section;
    // Parts are only shown at depth 1 and for a real section, never for the merged item. The tile
    // must reach kPartsMinArea, and the section must have the chosen kind of parts. Part tiles
    // have no section, so nesting stops at depth 2.
    const bool show_parts = depth == 1 && section != nullptr &&
                            r.area() >= kPartsMinArea &&
                            ((parts_ == "symbols" && section->has_symbols) ||
                             (parts_ == "files" && section->has_files));
    if (!show_parts) {
      label(r, item, false);
      continue;
    }
    label(r, item, true);
    // The inner area leaves a 16-unit header for the label and a 2-unit margin on the other sides.
    const rect inner{r.x + 2, r.y + kHeaderHeight, r.width - 4,
                     r.height - kHeaderHeight - 2};
    if (inner.width <= 0 || inner.height <= 0) continue;
    std::vector<tile_item> parts;
    const std::vector<section_part>& list =
        parts_ == "symbols" ? section->symbols : section->files;
    for (const section_part& part : list) {
      tile_item t;
      t.bytes = part.size;
      t.name = part.name;
      t.title = printable(part.name) + "\n" + bytes_text(part.size) + " bytes";
      // Parts take their section's fill, so they read as pieces of it.
      t.paint = item.paint;
      parts.push_back(std::move(t));
    }
    merge_small(parts, inner.area(), parts_.c_str());
    tiles(parts, inner, depth + 1, "\nin " + printable(section->name));
  }
}

void treemap_writer::write() {
  // Segments by their sections' bytes, as drawn; the figures are the page's.
  std::vector<std::vector<tile_item>> segments(picture_.program.size());
  for (const picture_section& s : picture_.sections) {
    // Only program sections are drawn, and a section whose area_index is not below the number of
    // program segments is left out.
    if (!s.program || s.area_index >= segments.size()) continue;
    tile_item item;
    item.bytes = s.bytes();
    item.name = s.name;
    item.section = &s;
    change_kind kind = change_kind::none;
    // A change kind is used only when changes are given and cover this section's index; otherwise
    // the tile takes its search's fill.
    if (changes_ != nullptr && s.index < changes_->sections.size()) {
      kind = changes_->sections[s.index].kind;
    }
    item.paint = section_fill(s, kind);
    item.title = printable(s.name) + "\n" + bytes_text(s.bytes()) + " bytes";
    if (kind != change_kind::none) {
      item.title += std::string("\n") + change_kind_name(kind);
    } else if (s.claimed_by >= 0) {
      const auto search = static_cast<std::size_t>(s.claimed_by);
      item.title +=
          "\nsearch " + std::to_string(search) + ": " +
          printable(std::string(search_name(picture_.searches[search])));
    } else {
      item.title += "\nmatched by no search";
    }
    segments[s.area_index].push_back(std::move(item));
  }
  std::vector<tile_item> tops;
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    tile_item top;
    for (const tile_item& item : segments[i]) top.bytes += item.bytes;
    // Segments with no bytes are dropped. `order` records the segment index of each remaining top
    // item, because the two lists no longer line up.
    if (!(top.bytes > 0)) continue;
    top.name = "segment " + std::to_string(i);
    top.title = top.name + ", " + bytes_text(top.bytes) + " bytes in " +
                std::to_string(segments[i].size()) + " sections";
    top.paint = free_fill();
    top.count = segments[i].size();
    tops.push_back(std::move(top));
    order.push_back(i);
  }
  // Largest segment first, as squarify() wants.
  std::vector<std::size_t> by_size(tops.size());
  std::iota(by_size.begin(), by_size.end(), 0);
  // Sorting indices instead of the items keeps `order` valid: order[by_size[k]] still gives the
  // segment of the k-th rectangle.
  std::stable_sort(by_size.begin(), by_size.end(),
                   [&](std::size_t a, std::size_t b) {
                     return tops[a].bytes > tops[b].bytes;
                   });
  std::vector<double> weights;
  for (const std::size_t i : by_size) weights.push_back(tops[i].bytes);
  const std::vector<rect> placed =
      squarify(weights, rect{0, 0, kMapWidth, kMapHeight});
  for (std::size_t k = 0; k < by_size.size(); ++k) {
    const tile_item& top = tops[by_size[k]];
    const rect& r = placed[k];
    out_ << "<g class=\"segment\"><rect class=\"frame\" x=\"" << coord(r.x)
         << "\" y=\"" << coord(r.y) << "\" width=\"" << coord(r.width)
         << "\" height=\"" << coord(r.height) << "\"><title>"
         << markup_lines(top.title) << "</title></rect>";
    label(r, top, true);
    const rect inner{r.x + 2, r.y + kHeaderHeight, r.width - 4,
                     r.height - kHeaderHeight - 2};
    if (inner.width > 0 && inner.height > 0) {
      std::vector<tile_item>& items = segments[order[by_size[k]]];
      // Sections are merged against the inner area of their own segment, so whether a section
      // counts as small depends on its segment's size.
      merge_small(items, inner.area(), "sections");
      tiles(items, inner, 1, "\nin " + top.name);
    }
    out_ << "</g>";
  }
  // With no segment drawn, the figure says so instead of staying blank.
  if (tops.empty()) {
    out_ << "<text x=\"10\" y=\"20\">No program section placed.</text>";
  }
}

}  // namespace

// `changes` may be null for a single build; the stream is closed here after the writer has written
// every group.
std::string treemap_svg(const memory_picture& picture,
                        const map_changes* changes, const std::string& parts,
                        const std::string& title) {
  std::ostringstream out = svg_stream();
  open_svg(out, kMapWidth, kMapHeight, title, "treemap");
  treemap_writer(picture, changes, parts, out).write();
  out << "</svg>";
  return out.str();
}

}  // namespace morvek
