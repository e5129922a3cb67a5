/*
 * Assigns the fills, colours and texts that the memory pictures share. Each fill pairs a CSS class
 * with a description in words and a dark flag, and section_fill picks one fill per section.
 * svg_style_sheet and svg_patterns supply the class rules and pattern definitions those classes
 * refer to, so the class names here, the style sheet and the pattern ids must stay in step. The
 * remaining helpers format numbers independently of the locale and fit labels to a width by
 * counting UTF-8 characters.
 */
#include "ci/picture_style.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include "ci/compare_output_parts.h"
#include "ci/markup_text.h"

namespace morvek {

namespace {

// The Okabe-Ito colours that searches take, in the order they take them.
// Vermillion is kept for what needs attention (problems, growth), black for
// outlines and patterns.
struct colour {
  const char* name;
  const char* hex;
  bool dark;
};
constexpr colour kSearchColours[] = {
    {"orange", "#E69F00", false},      {"sky blue", "#56B4E9", false},
    {"bluish green", "#009E73", true}, {"yellow", "#F0E442", false},
    {"blue", "#0072B2", true},         {"reddish purple", "#CC79A7", false},
};
constexpr std::size_t kColourCount = std::size(kSearchColours);
constexpr const char* kVariants[] = {"", " with stripes", " with dots"};
constexpr std::size_t kVariantCount = std::size(kVariants);

}  // namespace

const char* change_kind_name(change_kind kind) {
  switch (kind) {
    case change_kind::none:
      return "";
    case change_kind::unchanged:
      return "unchanged";
    case change_kind::grown:
      return "grown";
    case change_kind::shrunk:
      return "shrunk";
    case change_kind::added:
      return "added";
    case change_kind::removed:
      return "removed";
  }
  return "";
}

fill search_fill(std::size_t index) {
  // Colours cycle every six indices and the stripe and dot variants every eighteen. Index 7 gives
  // class "s1v1", "sky blue with stripes", and index 18 wraps back to "s0".
  const colour& c = kSearchColours[index % kColourCount];
  const std::size_t variant = (index / kColourCount) % kVariantCount;
  std::string css = "s" + std::to_string(index % kColourCount);
  if (variant != 0) css += "v" + std::to_string(variant);
  return {css, std::string(c.name) + kVariants[variant], c.dark};
}

fill unmatched_fill() { return {"un", "light grey", false}; }
fill ram_fill() { return {"ram", "dark grey", true}; }
fill merged_fill() {
  return {"many", "dark stripes over the fill of most bytes", false};
}
fill grouped_fill() { return {"grp", "grey stripes", false}; }
fill outside_fill() { return {"out", "vermillion", true}; }
fill not_counted_fill() { return {"nca", "white with grey hatching", false}; }
fill ambiguous_fill() { return {"amb", "black hatching", false}; }
fill reserved_fill() { return {"resv", "black hatching, outlined", false}; }
fill extern_fill() { return {"ext", "black dots, dashed outline", false}; }
fill overlap_fill() {
  return {"ovl", "vermillion cross-hatching, outlined", false};
}
fill free_fill() { return {"free", "white", false}; }
fill used_fill() { return {"used", "blue", true}; }
fill over_fill() { return {"over", "vermillion", true}; }

fill change_fill(change_kind change) {
  switch (change) {
    case change_kind::grown:
      return {"grown", "vermillion", true};
    case change_kind::added:
      return {"added", "reddish purple", false};
    case change_kind::shrunk:
      return {"shrunk", "blue", true};
    case change_kind::removed:
      return {"removed", "dashed outline, no fill", false};
    case change_kind::unchanged:
    case change_kind::none:
      break;
  }
  // Unchanged and none both fall through to the light grey "same" fill.
  return {"same", "light grey", false};
}

// Order decides the fill: an outside section beats any change, and a change other than none beats
// the RAM and search fills. Only program sections with a claimed_by that isn't negative get a
// search colour.
fill section_fill(const picture_section& section, change_kind change) {
  if (section.outside) return outside_fill();
  if (change != change_kind::none) return change_fill(change);
  if (!section.program) return ram_fill();
  if (section.claimed_by < 0) return unmatched_fill();
  return search_fill(static_cast<std::size_t>(section.claimed_by));
}

// The search rules list exactly six colours with two variants each, matching kSearchColours and
// kVariants. Changing either table needs matching rules here and in svg_patterns.
const char* svg_style_sheet() {
  return R"css(
.mv text{font:12px sans-serif;fill:#000}
.mv .mono{font:11px monospace}
.mv .small{font-size:11px}
.mv .lab{font-size:11px;pointer-events:none;paint-order:stroke;stroke:#fff;stroke-width:2.5px;stroke-linejoin:round}
.mv .lab.d{fill:#fff;stroke:#000}
.mv .warn{fill:#A33A00;font-weight:bold}
.mv .sec,.mv .tile{stroke:#fff;stroke-width:.5}
.s0{fill:#E69F00}.s1{fill:#56B4E9}.s2{fill:#009E73}
.s3{fill:#F0E442}.s4{fill:#0072B2}.s5{fill:#CC79A7}
.s0v1{fill:url(#mv-p0v1)}.s1v1{fill:url(#mv-p1v1)}.s2v1{fill:url(#mv-p2v1)}
.s3v1{fill:url(#mv-p3v1)}.s4v1{fill:url(#mv-p4v1)}.s5v1{fill:url(#mv-p5v1)}
.s0v2{fill:url(#mv-p0v2)}.s1v2{fill:url(#mv-p1v2)}.s2v2{fill:url(#mv-p2v2)}
.s3v2{fill:url(#mv-p3v2)}.s4v2{fill:url(#mv-p4v2)}.s5v2{fill:url(#mv-p5v2)}
.un,.same{fill:#BBBBBB}
.ram{fill:#555555}
.many{fill:url(#mv-many);pointer-events:none}
.grp{fill:url(#mv-grp)}
.out,.grown,.over{fill:#D55E00}
.added{fill:#CC79A7}
.shrunk,.used{fill:#0072B2}
.removed{fill:none;stroke:#000;stroke-width:1.5;stroke-dasharray:4 2}
.nca{fill:url(#mv-hatch-grey)}
.amb{fill:url(#mv-hatch)}
.resv{fill:url(#mv-hatch);stroke:#000;stroke-width:1}
.ext{fill:url(#mv-dots);stroke:#000;stroke-width:1;stroke-dasharray:3 2}
.ovl{fill:url(#mv-cross);stroke:#D55E00;stroke-width:1.5}
.free{fill:#fff;stroke:#333;stroke-width:1}
.frame{fill:none;stroke:#333;stroke-width:1}
.past{fill:#D55E00;stroke:#000;stroke-width:.5}
.mv .sel{stroke:#000;stroke-width:3}
)css";
}

std::string svg_patterns() {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  // Stripes and dots over each search colour, for searches 7 to 18.
  for (std::size_t c = 0; c < kColourCount; ++c) {
    const char* hex = kSearchColours[c].hex;
    // Pattern ids mv-p<c>v1 and mv-p<c>v2 are the ones the .s<c>v1 and .s<c>v2 rules fill with:
    // white bars over the colour for stripes, black circles for dots.
    out << "<pattern id=\"mv-p" << c << "v1\" width=\"6\" height=\"6\" "
        << "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
        << "<rect width=\"6\" height=\"6\" fill=\"" << hex << "\"/>"
        << "<rect width=\"2\" height=\"6\" fill=\"#fff\"/></pattern>";
    out << "<pattern id=\"mv-p" << c << "v2\" width=\"6\" height=\"6\" "
        << "patternUnits=\"userSpaceOnUse\"><rect width=\"6\" height=\"6\" "
        << "fill=\"" << hex << "\"/><circle cx=\"3\" cy=\"3\" r=\"1.3\" "
        << "fill=\"#000\"/></pattern>";
  }
  // The remaining patterns back the grouped, merged, hatched, grey-hatched, dotted and
  // cross-hatched fills that the style sheet refers to.
  out << "<pattern id=\"mv-many\" width=\"4\" height=\"4\" "
         "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
         "<rect width=\"1.5\" height=\"4\" fill=\"#000\" "
         "fill-opacity=\".45\"/></pattern>"
         "<pattern id=\"mv-grp\" width=\"4\" height=\"4\" "
         "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
         "<rect width=\"4\" height=\"4\" fill=\"#999\"/>"
         "<rect width=\"2\" height=\"4\" fill=\"#666\"/></pattern>"
         "<pattern id=\"mv-hatch\" width=\"6\" height=\"6\" "
         "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
         "<rect width=\"6\" height=\"6\" fill=\"#fff\" fill-opacity=\".6\"/>"
         "<rect width=\"1.5\" height=\"6\" fill=\"#000\"/></pattern>"
         "<pattern id=\"mv-hatch-grey\" width=\"6\" height=\"6\" "
         "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(-45)\">"
         "<rect width=\"6\" height=\"6\" fill=\"#fff\"/>"
         "<rect width=\"2\" height=\"6\" fill=\"#888\"/></pattern>"
         "<pattern id=\"mv-dots\" width=\"5\" height=\"5\" "
         "patternUnits=\"userSpaceOnUse\">"
         "<rect width=\"5\" height=\"5\" fill=\"#fff\" fill-opacity=\".6\"/>"
         "<circle cx=\"2.5\" cy=\"2.5\" r=\"1\" fill=\"#000\"/></pattern>"
         "<pattern id=\"mv-cross\" width=\"6\" height=\"6\" "
         "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
         "<rect width=\"6\" height=\"6\" fill=\"#fff\" fill-opacity=\".4\"/>"
         "<rect width=\"1.5\" height=\"6\" fill=\"#D55E00\"/>"
         "<rect width=\"6\" height=\"1.5\" fill=\"#D55E00\"/></pattern>";
  return out.str();
}

std::string swatch(const fill& paint, double x, double y, double size) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  // Draws two rectangles at the same spot: the fill first, then a frame over it, so the outline
  // shows whatever the fill.
  out << "<rect class=\"" << paint.css_class << "\" x=\"" << x << "\" y=\"" << y
      << "\" width=\"" << size << "\" height=\"" << size
      << "\"/><rect class=\"frame\" x=\"" << x << "\" y=\"" << y
      << "\" width=\"" << size << "\" height=\"" << size << "\"/>";
  return out.str();
}

std::string fixed_text(double value, int decimals) {
  std::ostringstream out;
  // The classic locale keeps a point as the decimal separator whatever the process's locale.
  out.imbue(std::locale::classic());
  out << std::fixed << std::setprecision(decimals) << value;
  return out.str();
}

// Rounds to tenths and drops a zero tenth: 12.34 gives "12.3", 12.0 gives "12", and a value that
// isn't finite gives "0".
std::string coord(double value) {
  if (!std::isfinite(value)) return "0";
  const long long tenths = std::llround(value * 10);
  std::string text = std::to_string(tenths / 10);
  // Integer division loses the sign from -0.9 to -0.1. For example, tenths -3 gives "0", so the
  // text becomes "-0" and then "-0.3".
  if (tenths < 0 && tenths > -10) text = "-0";
  // The remainder takes the sign of tenths, hence the absolute value for the digit.
  const long long decimal = tenths % 10;
  if (decimal != 0) {
    text += '.';
    text += static_cast<char>('0' + (decimal < 0 ? -decimal : decimal));
  }
  return text;
}

std::string size_text(double bytes) {
  const double magnitude = std::fabs(bytes);
  // Below 1024, bytes_text gives the figure; larger sizes take one decimal, so 1536 gives "1.5
  // KiB". The magnitude decides the unit, so negative values pick the same unit as positive ones.
  if (magnitude < 1024) return bytes_text(bytes) + " B";
  if (magnitude < 1024.0 * 1024) return fixed_text(bytes / 1024, 1) + " KiB";
  if (magnitude < 1024.0 * 1024 * 1024) {
    return fixed_text(bytes / (1024.0 * 1024), 1) + " MiB";
  }
  return fixed_text(bytes / (1024.0 * 1024 * 1024), 1) + " GiB";
}

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), which for valid UTF-8 is its
    // number of characters.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::size_t label_chars(double width, double char_width) {
  constexpr double kMost = 1e6;
  // Written as !(x > 0) so that NaN gives 0 too; the cap keeps the conversion to size_t defined
  // for huge or infinite widths.
  if (!(width > 0) || !(char_width > 0)) return 0;
  const double fit = width / char_width;
  return static_cast<std::size_t>(fit < kMost ? fit : kMost);
}

// A label that is too long gets max_chars-1 characters plus a marker, so it keeps max_chars in
// all: "abcdef" at 4 becomes "abc" and the marker. printable runs first, so the count is of shown
// characters.
std::string label_text(std::string_view name, std::size_t max_chars) {
  const std::string shown = printable(std::string(name));
  if (char_count(shown) <= max_chars) return markup_text(shown);
  if (max_chars == 0) return std::string();
  // Cut before the character that would be the last, at a lead byte.
  std::size_t kept = 0;
  std::size_t end = 0;
  // Stops at the lead byte of the character that would be kept last, so the cut never falls inside
  // a multi-byte sequence.
  while (end < shown.size()) {
    if ((static_cast<unsigned char>(shown[end]) & 0xC0) != 0x80) {
      if (kept == max_chars - 1) break;
      ++kept;
    }
    ++end;
  }
  return markup_text(std::string_view(shown).substr(0, end)) + "\xE2\x80\xA6";
}

}  // namespace morvek
