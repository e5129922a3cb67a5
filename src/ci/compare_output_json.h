#ifndef MORVEK_CI_COMPARE_OUTPUT_JSON_H
#define MORVEK_CI_COMPARE_OUTPUT_JSON_H

#include <ostream>

#include "ci/budget_check.h"
#include "ci/comparison.h"
#include "ci/snapshot.h"

namespace morvek {

// The comparison as a JSON document for other tools, with the budget's
// rules under "budget" (null without a budget).
void print_json_comparison(const build_comparison& comparison,
                           const budget_outcome* budget, std::ostream& out);

// The budget's rules checked against one build, as a JSON document.
void print_json_check(const build_snapshot& build, const budget_outcome& budget,
                      std::ostream& out);

}  // namespace morvek

#endif
