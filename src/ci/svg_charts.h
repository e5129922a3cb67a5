#ifndef MORVEK_CI_SVG_CHARTS_H
#define MORVEK_CI_SVG_CHARTS_H

#include <cstddef>
#include <string>
#include <vector>

#include "ci/memory_picture.h"
#include "ci/picture_style.h"
#include "ci/svg_map.h"

namespace morvek {

// The smaller drawings of the pages, each an <svg> element that uses the
// page's style sheet and patterns (picture_style.h). They only draw: the
// figures beside them are the page's, read from the document.

// A bar of `used` of `total`: the used part, the free part white, and what
// goes beyond the total drawn past a mark at the total.
std::string gauge_svg(double used, double total, const std::string& title);

// The same for two builds: what both use, what grew (vermillion), what
// shrank (dashed outline), on the scale of the larger figure.
std::string change_gauge_svg(double before, double after, double total,
                             const std::string& title);

// One part of a stacked bar.
struct bar_part {
  fill paint;
  double bytes = 0;
  std::string title;  // plain text: the tooltip
  std::string label;  // plain text: written on the part where it fits
};

// The parts side by side on a bar where `scale_total` bytes take the whole
// width; parts narrower than a pixel are merged into one "N more" part.
std::string stacked_bar_svg(const std::vector<bar_part>& parts,
                            double scale_total, const std::string& title);

// The treemap of the program memory: a rectangle per program segment, in
// it one per section, in it one per symbol (or file) when the document
// names them; each with an area proportional to its bytes, laid out by
// squarify(). Items too small to see (under a few square pixels), and the
// items of one rectangle beyond the largest few hundred, are merged into
// "N small ..." tiles. With `changes`, sections are filled by their change.
// `parts` chooses the level under the sections: "symbols", "files" or "".
std::string treemap_svg(const memory_picture& picture,
                        const map_changes* changes, const std::string& parts,
                        const std::string& title);

}  // namespace morvek

#endif
