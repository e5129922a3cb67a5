#ifndef MORVEK_CI_COMPARE_OUTPUT_TEXT_H
#define MORVEK_CI_COMPARE_OUTPUT_TEXT_H

#include <ostream>

#include "ci/budget_check.h"
#include "ci/comparison.h"
#include "ci/snapshot.h"

namespace morvek {

// The comparison as aligned columns for a terminal or a CI log; the budget's
// rules follow when `budget` is given.
void print_text_comparison(const build_comparison& comparison,
                           const budget_outcome* budget, std::ostream& out);

// The budget's rules checked against one build, one line each.
void print_text_check(const build_snapshot& build, const budget_outcome& budget,
                      std::ostream& out);

}  // namespace morvek

#endif
