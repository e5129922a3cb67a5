/*
 * Tests squarify, which splits a bounding rectangle into one tile per weight. Each case checks the
 * tiles it returns: there is one tile per weight, each tile's area is its weight's share of the
 * bounds, tiles stay inside the bounds and do not overlap, and together they fill it. Weights of
 * zero, and bounds with no area, give tiles with zero area.
 */
#include "ci/treemap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvek {
namespace {

// Rectangles count as overlapping only if they share more than eps in both axes, so tiles that
// touch along an edge, or meet within rounding error, pass.
bool overlap(const rect& a, const rect& b) {
  const double eps = 1e-9;
  return a.x + a.width > b.x + eps && b.x + b.width > a.x + eps &&
         a.y + a.height > b.y + eps && b.y + b.height > a.y + eps;
}

TEST(Squarify, TilesTheBoundsInProportionWithoutOverlap) {
  const std::vector<std::vector<double>> cases = {
      {6, 6, 4, 3, 2, 2, 1},
      {1000, 1, 1, 1},
      {5},
      {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 1, 0.5, 0.25, 0.01},
  };
  const rect bounds{10, 20, 600, 400};
  for (const std::vector<double>& weights : cases) {
    const std::vector<rect> tiles = squarify(weights, bounds);
    ASSERT_EQ(tiles.size(), weights.size());
    double total = 0;
    for (const double w : weights) total += w;
    double area = 0;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      const rect& t = tiles[i];
      SCOPED_TRACE(i);
      // For example, weights {6,6,4,3,2,2,1} total 24, so in the 600x400 bounds (area 240000) the
      // first tile must have an area of 6/24*240000 = 60000, within 0.24.
      EXPECT_NEAR(t.area(), weights[i] / total * bounds.area(),
                  1e-6 * bounds.area());
      EXPECT_GE(t.x, bounds.x - 1e-9);
      EXPECT_GE(t.y, bounds.y - 1e-9);
      EXPECT_LE(t.x + t.width, bounds.x + bounds.width + 1e-6);
      EXPECT_LE(t.y + t.height, bounds.y + bounds.height + 1e-6);
      // Each tile is compared with every earlier tile, so each pair is checked once.
      for (std::size_t k = 0; k < i; ++k) EXPECT_FALSE(overlap(t, tiles[k]));
      area += t.area();
    }
    EXPECT_NEAR(area, bounds.area(), 1e-6 * bounds.area());
  }
}

TEST(Squarify, EqualWeightsInASquareGiveSquares) {
  const std::vector<rect> tiles = squarify({1, 1, 1, 1}, rect{0, 0, 100, 100});
  for (const rect& t : tiles) {
    EXPECT_NEAR(t.width, 50, 1e-9);
    EXPECT_NEAR(t.height, 50, 1e-9);
  }
  // The first squarified example: no tile worse than 1:3.
  for (const rect& t : squarify({6, 6, 4, 3, 2, 2, 1}, rect{0, 0, 600, 400})) {
    // Taking the larger of the two ratios judges tall and wide tiles alike.
    EXPECT_LE(std::max(t.width / t.height, t.height / t.width), 3.0);
  }
}

TEST(Squarify, NothingToShareGivesEmptyTiles) {
  for (const std::vector<double>& weights :
       std::vector<std::vector<double>>{{0, 0}, {5, 0}, {}}) {
    const std::vector<rect> tiles = squarify(weights, rect{0, 0, 10, 10});
    ASSERT_EQ(tiles.size(), weights.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      // A tile has positive area exactly when its weight does: {5,0} gives one full tile and one
      // empty tile, and {0,0} has no total to share.
      EXPECT_EQ(tiles[i].area() > 0, weights[i] > 0) << i;
    }
  }
  // Bounds of zero width give a tile with no area, even for a positive weight.
  EXPECT_EQ(squarify({1}, rect{0, 0, 0, 10})[0].area(), 0);
}

}  // namespace
}  // namespace morvek
