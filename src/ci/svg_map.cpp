/*
 * Writes an SVG memory map of a memory_picture. map_writer::write makes one band per PROGRAM,
 * MEMORY and EEPROM entry, gives each section (and each removed section of a comparison) to the
 * band of its list and area, keeps at most max_bands of them, then adds one band for the sections
 * outside every entry. draw_band draws a band's bar, its sections through draw_sections (which
 * merges sub-pixel sections into runs), the overlays and a past-end marker. Each fill drawn is
 * recorded in legend_ through use(), so the legend written last names just the fills that appear.
 * The legend's height sets the viewBox, so the whole body is buffered before the <svg> element is
 * opened.
 */
#include "ci/svg_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>

#include "ci/compare_output_parts.h"
#include "ci/lint_finding.h"
#include "ci/markup_text.h"

namespace morvek {

namespace {

// The drawing's geometry, in the units of its viewBox.
constexpr double kWidth = 1000;
constexpr double kLeft = 10;
// The bar spans the viewBox width less a kLeft margin on each side: 1000 - 2 * 10 = 980 units.
constexpr double kBarWidth = kWidth - 2 * kLeft;
constexpr double kBarTop = 20;  // below the band's label
constexpr double kBarHeight = 28;
// The address texts sit at kBarTop + kBarHeight + 13 = 61 below a band's top, so they stay inside
// one pitch.
constexpr double kBandPitch = 76;  // label, bar, addresses, gap
constexpr double kMinWidth = 1;    // narrower sections are merged
constexpr double kOutsideMinWidth = 4;
constexpr double kRunWidth = 4;  // of a block of merged sections
constexpr double kLabelMinWidth = 36;
constexpr double kCharWidth = 6.6;         // of the 11px label font, about
// The counter in draw_band is shared by the RESERVED and EXTERN passes of one band, and the
// overlap overlays are not counted.
constexpr std::size_t kMaxOverlays = 500;  // per band and kind

// The second address is inclusive: start 0x100 and end 0x110 give 0x100 and 0x10F. When end is not
// above start, both addresses are start.
std::string range_text(std::uint64_t start, std::uint64_t end) {
  return address_text(start) + "\xE2\x80\x93" +
         address_text(end > start ? end - 1 : start);
}

// Entries are sorted by order in write_legend. Entries with kLast sort after the searches and the
// change kinds.
struct legend_entry {
  fill paint;
  std::string text;       // plain text, not yet escaped
  std::size_t order = 0;  // searches by their index, then the rest
};

// What one band draws: an entry, or the sections outside every entry.
struct band {
  std::string label;       // plain text
  std::string aria_label;  // plain text
  entry_list list = entry_list::program;
  std::size_t index = 0;
  bool is_entry = true;
  std::uint64_t start = 0;
  // It defaults to 1 and is raised to at least 1 in write, so x_of never divides by zero.
  std::uint64_t length = 1;
  // These point into picture_ or options_.changes, so those must outlive the drawing.
  std::vector<const picture_section*> sections;
  std::vector<const picture_section*> removed;
};

// It holds references to the picture and the options. legend_ gathers fills across all the bands
// of one write.
class map_writer {
 public:
  map_writer(const memory_picture& picture, const map_options& options)
      : picture_(picture), options_(options) {}

  void write(std::ostream& out);

 private:
  void draw_band(const band& b, double y, std::ostream& out);
  void draw_sections(const band& b,
                     const std::vector<const picture_section*>& sections,
                     bool removed, double y, std::size_t& drawn,
                     std::size_t& past_end, std::ostream& out);
  void draw_block(double y, double x0, double x1, const fill& paint,
                  const std::string& title, const std::string& label,
                  std::size_t count, std::ostream& out);
  void draw_overlay(const band& b, double y, std::uint64_t start,
                    std::uint64_t end, const fill& paint,
                    const std::string& title, std::ostream& out);
  // Linear in the address. For a band at 0x1000 with length 0x1000, address 0x1800 gives 10 +
  // 0x800 * 980 / 0x1000 = 500. The clamp pins addresses beyond the band to its edges, so a
  // section running past the end stops at 990.
  double x_of(const band& b, double address) const {
    const double x = kLeft + (address - static_cast<double>(b.start)) *
                                 kBarWidth / static_cast<double>(b.length);
    return std::clamp(x, kLeft, kLeft + kBarWidth);
  }
  section_mark mark_of(const picture_section& section) const;
  std::string section_title(const picture_section& section,
                            const section_mark& mark) const;
  // What the legend says of the fill of `section`, and where it lists it.
  std::string legend_text(const picture_section& section,
                          const section_mark& mark) const;
  static std::size_t legend_order(const picture_section& section,
                                  const section_mark& mark);
  // Draws `section` alone, from x0 to x1, and names its fill in the legend.
  void draw_section(const picture_section& section, const section_mark& mark,
                    double y, double x0, double x1, std::ostream& out);
  void use(const fill& paint, const std::string& text,
           std::size_t order = kLast);
  // The largest size_t, so that legend_order puts these entries last.
  static constexpr std::size_t kLast = static_cast<std::size_t>(-1);
  double write_legend(double y, std::ostream& out) const;

  const memory_picture& picture_;
  const map_options& options_;
  std::vector<legend_entry> legend_;
};

// Entries are unique by css class and text. The same class with a different text adds a second
// entry. When an entry is repeated, the order from its first use stays.
void map_writer::use(const fill& paint, const std::string& text,
                     std::size_t order) {
  for (const legend_entry& entry : legend_) {
    if (entry.paint.css_class == paint.css_class && entry.text == text) return;
  }
  legend_.push_back({paint, text, order});
}

section_mark map_writer::mark_of(const picture_section& section) const {
  // Without a comparison, and for sections outside every entry, the kind is none, so the title
  // shows no change line. An index past the marks gets the default mark, which is unchanged.
  if (options_.changes == nullptr || section.outside) {
    return {change_kind::none, 0};
  }
  const std::vector<section_mark>& marks = options_.changes->sections;
  return section.index < marks.size() ? marks[section.index] : section_mark{};
}

std::string map_writer::section_title(const picture_section& section,
                                      const section_mark& mark) const {
  // bytes() is rounded up so that a partial byte still covers its address. The size figure comes
  // from section.size, in bits or bytes.
  std::string title =
      printable(section.name) + "\n" +
      range_text(section.address,
                 section.address +
                     static_cast<std::uint64_t>(std::ceil(section.bytes()))) +
      ", " + bytes_text(section.size) + (section.bits ? " bits" : " bytes");
  if (mark.kind != change_kind::none) {
    title += std::string("\n") + change_kind_name(mark.kind);
    // Only grown and shrunk sections show before, after and the signed difference. For 100 before
    // and 120 after, the difference is 20.
    if (mark.kind == change_kind::grown || mark.kind == change_kind::shrunk) {
      title += ": " + bytes_text(mark.before) + " -> " +
               bytes_text(section.bytes()) + " (" +
               signed_bytes(section.bytes() - mark.before) + ")";
    }
  } else if (section.outside) {
    title += "\noutside every entry: dropped, counted nowhere";
  } else if (section.program && section.claimed_by >= 0) {
    // claimed_by is a signed index into picture_.searches, and a negative value means no search
    // claimed the section.
    const auto search = static_cast<std::size_t>(section.claimed_by);
    title += "\nsearch " + std::to_string(search) + ": " +
             std::string(search_name(picture_.searches[search]));
  } else if (section.program) {
    title += "\nmatched by no search";
  }
  return title;
}

void map_writer::draw_block(double y, double x0, double x1, const fill& paint,
                            const std::string& title, const std::string& label,
                            std::size_t count, std::ostream& out) {
  // Sections outside every entry are few and need attention: wider.
  const double width = std::max(
      x1 - x0, paint.css_class == outside_fill().css_class ? kOutsideMinWidth
                                                           : kMinWidth);
  // The rect is inset by 1 unit at the top and bottom of the bar, so the overlays drawn at the
  // full bar height show as edges around it.
  out << "<rect class=\"sec " << paint.css_class << "\" data-n=\"" << count
      << "\" x=\"" << coord(x0) << "\" y=\"" << coord(y + kBarTop + 1)
      << "\" width=\"" << coord(width) << "\" height=\""
      << coord(kBarHeight - 2) << "\"><title>" << markup_lines(title)
      << "</title></rect>";
  // A label is written only on blocks at least 36 units wide. Two units of padding on each side
  // leave width - 4, so a 100-wide block holds about 96 / 6.6, roughly 14 characters.
  if (width >= kLabelMinWidth && !label.empty()) {
    const std::size_t chars = label_chars(width - 4, kCharWidth);
    out << "<text class=\"lab" << (paint.dark ? " d" : "") << "\" x=\""
        << coord(x0 + 2) << "\" y=\"" << coord(y + kBarTop + kBarHeight / 2 + 4)
        << "\">" << label_text(label, chars) << "</text>";
  }
}

std::string map_writer::legend_text(const picture_section& section,
                                    const section_mark& mark) const {
  // The checks run in priority order: outside, changed, RAM, unclaimed, then the claiming search.
  // This matches section_title and legend_order.
  if (section.outside) return "outside every entry";
  if (mark.kind != change_kind::none) {
    return std::string(change_kind_name(mark.kind)) + " sections";
  }
  if (!section.program) return "RAM sections";
  if (section.claimed_by < 0) return "matched by no search";
  const auto search = static_cast<std::size_t>(section.claimed_by);
  return "search " + std::to_string(search) + ": " +
         std::string(search_name(picture_.searches[search]));
}

std::size_t map_writer::legend_order(const picture_section& section,
                                     const section_mark& mark) {
  if (section.outside) return kLast;
  // Change kinds sort by their enum value and searches by their index, and both use the same
  // numbers. stable_sort in write_legend then keeps the first-use order among ties.
  if (mark.kind != change_kind::none)
    return static_cast<std::size_t>(mark.kind);
  if (section.program && section.claimed_by >= 0) {
    return static_cast<std::size_t>(section.claimed_by);
  }
  return kLast;
}

void map_writer::draw_section(const picture_section& section,
                              const section_mark& mark, double y, double x0,
                              double x1, std::ostream& out) {
  const fill paint = section_fill(section, mark.kind);
  use(paint, legend_text(section, mark), legend_order(section, mark));
  draw_block(y, x0, x1, paint, section_title(section, mark), section.name, 1,
             out);
}

// It draws `sections` in the order given and adds to drawn and past_end, which are the caller's
// totals.
void map_writer::draw_sections(
    const band& b, const std::vector<const picture_section*>& sections,
    bool removed, double y, std::size_t& drawn, std::size_t& past_end,
    std::ostream& out) {
  // The end is not clamped, so a section's unclamped end can be compared with it to count sections
  // running past the band.
  const double band_end = static_cast<double>(b.start + b.length);
  // Sections narrower than kMinWidth gather into a run until a gap or a
  // wide section ends it.
  struct run_state {
    std::size_t count = 0;
    double bytes = 0;
    double x0 = 0, x1 = 0;
    std::uint64_t first = 0, last = 0;
    const picture_section* only = nullptr;
    const picture_section* final = nullptr;
    std::vector<std::pair<const picture_section*, double>> fills;  // bytes
  } run;
  // A run of one section is drawn as that section, with its own title and label. A longer run
  // becomes one block whose title gives the count, bytes, span and first and last names.
  const auto flush = [&]() {
    if (run.count == 0) return;
    if (run.count == 1) {
      const picture_section& s = *run.only;
      draw_section(
          s,
          removed ? section_mark{change_kind::removed, s.bytes()} : mark_of(s),
          y, run.x0, run.x1, out);
    } else {
      // The block takes the fill that most of its bytes have, striped.
      const auto most =
          std::max_element(run.fills.begin(), run.fills.end(),
                           [](const auto& one, const auto& other) {
                             return one.second < other.second;
                           });
      const picture_section& typical = *most->first;
      const section_mark mark =
          removed ? section_mark{change_kind::removed, typical.bytes()}
                  : mark_of(typical);
      const fill paint = section_fill(typical, mark.kind);
      use(paint, legend_text(typical, mark), legend_order(typical, mark));
      // Removed runs get no merged stripe and no merged legend entry.
      if (!removed) use(merged_fill(), "small sections, merged");
      draw_block(
          y, run.x0, run.x1, paint,
          std::to_string(run.count) +
              (removed ? " small removed sections, " : " small sections, ") +
              bytes_text(run.bytes) + " bytes\n" +
              range_text(run.first, run.last) + "\nfirst " +
              printable(run.only->name) + ", last " +
              printable(run.final->name) +
              "\nmost bytes: " + legend_text(typical, mark),
          "", run.count, out);
      if (!removed) {
        // The stripe rect lies over the block just drawn, so a merged block shows both the
        // dominant fill and the merged pattern.
        out << "<rect class=\"" << merged_fill().css_class << "\" x=\""
            << coord(run.x0) << "\" y=\"" << coord(y + kBarTop + 1)
            << "\" width=\"" << coord(std::max(run.x1 - run.x0, kMinWidth))
            << "\" height=\"" << coord(kBarHeight - 2) << "\"/>";
      }
    }
    drawn += run.count;
    // The reset clears the count, the fills and the span, so the next section starts a fresh run.
    run = run_state();
  };

  for (const picture_section* section : sections) {
    const double start = static_cast<double>(section->address);
    const double end = start + section->bytes();
    // Each such section counts, whether it is drawn alone or merged.
    if (end > band_end) ++past_end;
    const double x0 = x_of(b, start);
    const double x1 = x_of(b, end);
    const section_mark mark =
        removed ? section_mark{change_kind::removed, section->bytes()}
                : mark_of(*section);
    // A wide section first flushes any open run, so the blocks come out in the order of the
    // sections.
    if (x1 - x0 >= kMinWidth) {
      flush();
      draw_section(*section, mark, y, x0, x1, out);
      ++drawn;
      continue;
    }
    // A run ends at a visible gap, and after kRunWidth, so that each of
    // its blocks stands for one stretch of the band.
    if (run.count != 0 &&
        (x0 - run.x1 >= kMinWidth || run.x1 - run.x0 >= kRunWidth)) {
      flush();
    }
    if (run.count == 0) {
      run.x0 = x0;
      run.first = section->address;
      run.only = section;
    }
    ++run.count;
    run.bytes += section->bytes();
    const fill paint = section_fill(*section, mark.kind);
    // Bytes are summed per css class, and the first section of each class stands for it when the
    // dominant fill is chosen.
    auto same =
        std::find_if(run.fills.begin(), run.fills.end(), [&](const auto& f) {
          return section_fill(*f.first, mark_of(*f.first).kind).css_class ==
                 paint.css_class;
        });
    if (same == run.fills.end()) {
      run.fills.emplace_back(section, section->bytes());
    } else {
      same->second += section->bytes();
    }
    // The maximum is taken because a later section can end before an earlier one does, for example
    // a section nested inside another.
    run.x1 = std::max(run.x1, x1);
    run.last = std::max(run.last, static_cast<std::uint64_t>(end));
    run.final = section;
  }
  flush();
}

void map_writer::draw_overlay(const band& b, double y, std::uint64_t start,
                              std::uint64_t end, const fill& paint,
                              const std::string& title, std::ostream& out) {
  // The overlay is clipped to the band, and a range that does not meet the band draws nothing.
  const std::uint64_t from = std::max(start, b.start);
  const std::uint64_t to = std::min(end, b.start + b.length);
  if (from >= to) return;
  const double x0 = x_of(b, static_cast<double>(from));
  const double x1 = x_of(b, static_cast<double>(to));
  out << "<rect class=\"" << paint.css_class << "\" x=\"" << coord(x0)
      << "\" y=\"" << coord(y + kBarTop) << "\" width=\""
      << coord(std::max(x1 - x0, kMinWidth)) << "\" height=\""
      << coord(kBarHeight) << "\"><title>" << markup_lines(title)
      << "</title></rect>";
}

void map_writer::draw_band(const band& b, double y, std::ostream& out) {
  // The body is buffered because the group's data-sections attribute, written first, needs the
  // drawn count known only afterwards. The classic locale keeps numbers free of grouping
  // separators.
  std::ostringstream body;
  body.imbue(std::locale::classic());
  std::size_t drawn = 0;
  std::size_t past_end = 0;
  body << "<rect class=\"free\" x=\"" << coord(kLeft) << "\" y=\""
       << coord(y + kBarTop) << "\" width=\"" << coord(kBarWidth)
       << "\" height=\"" << coord(kBarHeight) << "\"/>";
  draw_sections(b, b.sections, false, y, drawn, past_end, body);
  std::size_t removed_drawn = 0;
  std::size_t removed_past = 0;
  // Removed sections are drawn after the present ones so their outlines lie on top. Their counts
  // are not added to data-sections.
  draw_sections(b, b.removed, true, y, removed_drawn, removed_past, body);

  if (b.is_entry) {
    std::size_t overlays = 0;
    const auto blocks = [&](const std::vector<picture_entry>& entries,
                            const fill& paint, const char* what) {
      for (const picture_entry& e : entries) {
        if (overlays == kMaxOverlays) return;
        // Only blocks that intersect the band are drawn or counted.
        if (e.end() <= b.start || e.start >= b.start + b.length) continue;
        ++overlays;
        use(paint, std::string(what) + " blocks");
        draw_overlay(b, y, e.start, e.end(), paint,
                     std::string(entry_list_keyword(e.list)) + " " +
                         std::to_string(e.index) + ": " +
                         range_text(e.start, e.end()) + ", " +
                         bytes_text(static_cast<double>(e.length)) + " bytes",
                     body);
      }
    };
    blocks(picture_.reserved, reserved_fill(), "RESERVED");
    blocks(picture_.extern_blocks, extern_fill(), "EXTERN");
    // The overlaps that involve this band's entry, on either side, are laid over it and titled
    // with the other entry.
    for (const picture_overlap& o : picture_.overlaps) {
      const bool first = o.first_list == b.list && o.first_index == b.index;
      const bool second = o.second_list == b.list && o.second_index == b.index;
      if (!first && !second) continue;
      const entry_list other_list = first ? o.second_list : o.first_list;
      const std::size_t other = first ? o.second_index : o.first_index;
      use(overlap_fill(), "shared with another entry");
      draw_overlay(
          b, y, o.start, o.end, overlap_fill(),
          "shared with " + std::string(entry_list_keyword(other_list)) + " " +
              std::to_string(other) + ": " + range_text(o.start, o.end),
          body);
    }
  }
  if (past_end != 0) {
    use(outside_fill(), "runs past the end of its entry");
    // A small triangle, 8 units wide, sticks out past the bar's right edge at the bar's middle.
    body << "<path class=\"past\" d=\"M" << coord(kLeft + kBarWidth) << ' '
         << coord(y + kBarTop) << "l8 " << coord(kBarHeight / 2) << "l-8 "
         << coord(kBarHeight / 2) << "z\"><title>" << past_end
         << (past_end == 1 ? " section runs" : " sections run")
         << " past the end of the entry</title></path>";
  }

  out << "<g class=\"band\" tabindex=\"0\" role=\"group\" data-sections=\""
      << drawn << "\" aria-label=\"" << markup_text(b.aria_label) << "\">";
  out << "<text x=\"" << coord(kLeft) << "\" y=\"" << coord(y + 14) << "\"";
  if (!b.is_entry) out << " class=\"warn\"";
  out << ">" << markup_text(b.label) << "</text>";
  out << body.str();
  out << "<text class=\"mono\" x=\"" << coord(kLeft) << "\" y=\""
      << coord(y + kBarTop + kBarHeight + 13) << "\">" << address_text(b.start)
      << "</text><text class=\"mono\" text-anchor=\"end\" x=\""
      << coord(kLeft + kBarWidth) << "\" y=\""
      << coord(y + kBarTop + kBarHeight + 13) << "\">"
      << address_text(b.start + b.length - 1) << "</text>";
  out << "</g>";
}

// Items flow left to right and wrap to a new 20-unit row when the next item would pass kWidth,
// unless it is the first in its row. It returns the y below the last row, which write uses as the
// drawing's height.
double map_writer::write_legend(double y, std::ostream& out) const {
  out << "<g class=\"legend\"><text x=\"" << coord(kLeft) << "\" y=\""
      << coord(y + 12) << "\">Legend (fill: what it shows)</text>";
  double x = kLeft;
  double row = y + 22;
  const auto item = [&](const fill& paint, const std::string& text) {
    const std::string shown = text + " (" + paint.name + ")";
    // The estimate is a 14-unit swatch, a 6-unit gap, the text at kCharWidth capped at 70
    // characters, and 18 units of spacing. For 30 characters that is 20 + 198 + 18 = 236.
    const double width =
        14 + 6 +
        static_cast<double>(std::min<std::size_t>(char_count(shown), 70)) *
            kCharWidth +
        18;
    if (x > kLeft && x + width > kWidth) {
      x = kLeft;
      row += 20;
    }
    out << swatch(paint, x, row, 14) << "<text class=\"small\" x=\""
        << coord(x + 20) << "\" y=\"" << coord(row + 11) << "\">"
        << label_text(shown, 70) << "</text>";
    x += width;
  };
  // Free space is always listed first, whether or not a band shows any.
  item(free_fill(), "free space");
  std::vector<legend_entry> entries = legend_;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const legend_entry& a, const legend_entry& b) {
                     return a.order < b.order;
                   });
  for (const legend_entry& entry : entries) item(entry.paint, entry.text);
  out << "</g>";
  return row + 24;
}

void map_writer::write(std::ostream& out) {
  std::vector<band> bands;
  const auto add_entries = [&](const std::vector<picture_entry>& entries,
                               const char* role) {
    for (const picture_entry& e : entries) {
      band b;
      b.list = e.list;
      b.index = e.index;
      b.start = e.start;
      // An entry of length 0 still gets a drawable band of length 1.
      b.length = std::max<std::uint64_t>(e.length, 1);
      b.label = std::string(entry_list_keyword(e.list)) + " " +
                std::to_string(e.index) + role + " \xC2\xB7 " +
                range_text(e.start, e.end()) + " \xC2\xB7 " +
                size_text(static_cast<double>(e.length));
      bands.push_back(std::move(b));
    }
  };
  add_entries(picture_.program, " (program segment)");
  add_entries(picture_.memory, " (RAM area)");
  add_entries(picture_.eeprom, " (EEPROM area)");

  // Sections go to the band of their list and area.
  const std::size_t programs = picture_.program.size();
  // Program sections index the bands directly, and RAM sections come after the program bands. With
  // 2 program entries, a RAM section with area_index 1 goes to band 3. Out-of-range indices give
  // nullptr and the section is left out.
  const auto band_of = [&](const picture_section& s) -> band* {
    const std::size_t at = s.program ? s.area_index : programs + s.area_index;
    // RAM indices are checked against picture_.memory, so no section is placed in an EEPROM band
    // here.
    if (s.program ? s.area_index >= programs
                  : s.area_index >= picture_.memory.size()) {
      return nullptr;
    }
    return &bands[at];
  };
  for (const picture_section& s : picture_.sections) {
    if (band* b = band_of(s)) b->sections.push_back(&s);
  }
  if (options_.changes != nullptr) {
    for (const picture_section& s : options_.changes->removed) {
      if (band* b = band_of(s)) b->removed.push_back(&s);
    }
  }
  // The counts and sizes cover the present sections only, not the removed ones.
  for (band& b : bands) {
    double bytes = 0;
    for (const picture_section* s : b.sections) bytes += s->bytes();
    b.label += " \xC2\xB7 " + std::to_string(b.sections.size()) +
               (b.sections.size() == 1 ? " section, " : " sections, ") +
               size_text(bytes);
    b.aria_label = b.label;
  }

  // Truncation comes after the labels and keeps the order PROGRAM, MEMORY, EEPROM.
  const std::size_t shown = std::min(bands.size(), options_.max_bands);
  const std::size_t not_shown = bands.size() - shown;
  bands.resize(shown);
  // The band of outside sections is added after the truncation, so it is drawn even when max_bands
  // bands are already shown.
  if (!picture_.outside.empty()) {
    band b;
    b.is_entry = false;
    std::uint64_t low = UINT64_MAX;
    std::uint64_t high = 0;
    for (const picture_section& s : picture_.outside) {
      low = std::min(low, s.address);
      high = std::max(
          high, s.address + static_cast<std::uint64_t>(std::ceil(s.bytes())));
      b.sections.push_back(&s);
    }
    b.start = low;
    // Its span runs from the lowest start to the highest rounded-up end of those sections.
    b.length = std::max<std::uint64_t>(high - low, 1);
    b.label = "Outside every entry: " + std::to_string(b.sections.size()) +
              (b.sections.size() == 1 ? " section" : " sections") +
              " dropped (" + range_text(low, high) + ")";
    b.aria_label = b.label;
    bands.push_back(std::move(b));
  }

  std::ostringstream body;
  body.imbue(std::locale::classic());
  double y = 8;
  for (const band& b : bands) {
    draw_band(b, y, body);
    y += kBandPitch;
  }
  if (bands.empty()) {
    body << "<text x=\"" << coord(kLeft) << "\" y=\"" << coord(y + 14)
         << "\">The memory definition has no PROGRAM, MEMORY or EEPROM "
            "entry.</text>";
    y += 24;
  }
  if (not_shown != 0) {
    body << "<text class=\"warn\" x=\"" << coord(kLeft) << "\" y=\""
         << coord(y + 14) << "\">" << not_shown
         << (not_shown == 1 ? " more entry" : " more entries")
         << " not drawn</text>";
    y += 24;
  }
  // The legend comes last, below the bands and notes, and its bottom gives the drawing's height.
  const double height = write_legend(y, body);

  // Only a standalone document carries the XML declaration, the style sheet, the patterns and a
  // white background.
  if (options_.standalone) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  }
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"mv map\" "
         "viewBox=\"0 0 "
      << coord(kWidth) << ' ' << coord(height) << "\" width=\"" << coord(kWidth)
      << "\" height=\"" << coord(height) << "\" role=\"group\" aria-label=\""
      << markup_text(options_.title) << "\">";
  out << "<title>" << markup_text(options_.title) << "</title>";
  if (options_.standalone) {
    out << "<style>" << svg_style_sheet() << "</style><defs>" << svg_patterns()
        << "</defs><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>";
  }
  out << body.str() << "</svg>\n";
}

}  // namespace

// A new writer is made for each call, so the legend never carries over between drawings.
void write_memory_map(const memory_picture& picture, const map_options& options,
                      std::ostream& out) {
  map_writer(picture, options).write(out);
}

}  // namespace morvek
