#ifndef MORVEK_CI_TREEMAP_H
#define MORVEK_CI_TREEMAP_H

#include <vector>

namespace morvek {

struct rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  double area() const { return width * height; }
};

// Lays out `weights` as rectangles that tile `bounds`, each with an area
// proportional to its weight, as near to squares as the squarified layout
// gets them (rows along the shorter side, a row closed when another item
// would make its worst aspect ratio worse). The weights must be in
// descending order; the result has one rectangle per weight, in the same
// order. Weights of 0 or below, and all weights when their sum is 0, get
// rectangles of no area at the corner of `bounds`.
std::vector<rect> squarify(const std::vector<double>& weights,
                           const rect& bounds);

}  // namespace morvek

#endif
