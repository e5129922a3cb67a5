#include "ci/treemap.h"

#include <algorithm>
#include <cstddef>

namespace morvek {

namespace {

// The worst aspect ratio of a row of `sum` area whose largest item has
// `largest` and smallest `smallest`, laid along a side of `side`.
double worst_ratio(double sum, double largest, double smallest, double side) {
  const double side2 = side * side;
  const double sum2 = sum * sum;
  return std::max(side2 * largest / sum2, sum2 / (side2 * smallest));
}

}  // namespace

std::vector<rect> squarify(const std::vector<double>& weights,
                           const rect& bounds) {
  std::vector<rect> result(weights.size(), rect{bounds.x, bounds.y, 0, 0});
  double total = 0;
  std::size_t count = 0;  // the leading positive weights
  while (count < weights.size() && weights[count] > 0) {
    total += weights[count++];
  }
  if (total <= 0 || bounds.area() <= 0) return result;
  const double scale = bounds.area() / total;

  rect free = bounds;
  std::size_t first = 0;
  while (first < count) {
    const bool horizontal = free.width >= free.height;  // row is a column
    const double side = horizontal ? free.height : free.width;
    // Grow the row while its worst ratio does not get worse.
    double sum = weights[first] * scale;
    std::size_t last = first + 1;
    while (last < count) {
      const double area = weights[last] * scale;
      const double largest = weights[first] * scale;
      if (worst_ratio(sum + area, largest, area, side) >
          worst_ratio(sum, largest, weights[last - 1] * scale, side)) {
        break;
      }
      sum += area;
      ++last;
    }
    // The last row takes what is left, so rounding leaves no gap.
    const double thickness =
        last == count ? (horizontal ? free.width : free.height) : sum / side;
    double offset = 0;
    for (std::size_t i = first; i < last; ++i) {
      const double length =
          i + 1 == last ? side - offset : weights[i] * scale / thickness;
      rect& placed = result[i];
      if (horizontal) {
        placed = {free.x, free.y + offset, thickness, length};
      } else {
        placed = {free.x + offset, free.y, length, thickness};
      }
      offset += length;
    }
    if (horizontal) {
      free.x += thickness;
      free.width = std::max(0.0, free.width - thickness);
    } else {
      free.y += thickness;
      free.height = std::max(0.0, free.height - thickness);
    }
    first = last;
  }
  return result;
}

}  // namespace morvek
