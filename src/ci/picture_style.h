#ifndef MORVEK_CI_PICTURE_STYLE_H
#define MORVEK_CI_PICTURE_STYLE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ci/memory_picture.h"

namespace morvek {

// How the pictures paint what they draw: one fill per kind of block, each
// a colour of the Okabe-Ito palette (told apart with the common forms of
// colour blindness) or a pattern, and each with a name that the legends
// print beside its sample, so that no figure depends on colour alone. The
// fills are CSS classes; svg_style_sheet() defines them and
// svg_patterns() the patterns they use.

// What a comparison of two builds says about a section.
enum class change_kind { none, unchanged, grown, shrunk, added, removed };
const char* change_kind_name(change_kind kind);  // "grown", ...

struct fill {
  std::string css_class;  // "s0", "s2v1", "un", ...
  std::string name;       // "orange", "sky blue with stripes", ...
  bool dark = false;      // labels on it are white
};

// The fill of search `index`: six colours, then the same with stripes,
// then with dots, and so on.
fill search_fill(std::size_t index);
// The fill of a section: outside_fill() for one outside every entry; in a
// comparison the fill of its change; else its claiming search's (program
// sections), the unmatched fill or the RAM fill.
fill section_fill(const picture_section& section, change_kind change);
fill change_fill(change_kind change);

// The fills of the other blocks.
fill unmatched_fill();    // program bytes no search claims
fill ram_fill();          // RAM sections
fill merged_fill();       // laid over a block of sections too small to draw
fill grouped_fill();      // a tile or part of many small items together
fill outside_fill();      // sections outside every entry
fill not_counted_fill();  // bytes of names counted before
fill ambiguous_fill();    // bytes a later search matched again
fill reserved_fill();     // RESERVED blocks
fill extern_fill();       // EXTERN blocks
fill overlap_fill();      // addresses that two entries share
fill free_fill();         // free space
fill used_fill();         // a gauge's used part
fill over_fill();         // a gauge's part beyond the total

// The CSS of the fill classes and of the drawings' text, for a <style>
// element (in an HTML page once, in a standalone SVG inside it).
const char* svg_style_sheet();
// The <pattern> elements the fills refer to, for a <defs> element.
std::string svg_patterns();

// A legend entry's sample: a small rectangle of the fill at (x, y).
std::string swatch(const fill& paint, double x, double y, double size);

// Numbers as the pages write them, in the classic locale whatever the
// process's locale: `value` with `decimals` fixed decimals.
std::string fixed_text(double value, int decimals);
// A coordinate of a drawing: at most one decimal, no exponent.
std::string coord(double value);
// A count of bytes for a label: "512 B", "4.0 KiB", "1.5 MiB".
std::string size_text(double bytes);

// `name` cut to at most `max_chars` characters (code points) for a label,
// with "…" where it was cut; markup_text of the result.
std::string label_text(std::string_view name, std::size_t max_chars);
// How many label characters `char_width` pixels wide fit in `width` pixels:
// none for a width that is no positive number, and no more than a million
// for one beyond any drawing (a document's figures can be anything).
std::size_t label_chars(double width, double char_width);
// The number of characters (code points) of `text`.
std::size_t char_count(std::string_view text);

}  // namespace morvek

#endif
