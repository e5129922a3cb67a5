#ifndef MORVEK_CI_COMPARE_OUTPUT_MARKDOWN_H
#define MORVEK_CI_COMPARE_OUTPUT_MARKDOWN_H

#include <ostream>

#include "ci/budget_check.h"
#include "ci/comparison.h"
#include "ci/snapshot.h"

namespace morvek {

// The comparison for a pull-request comment: the changed figures in one
// table, largest change first, the rest in collapsed details; the budget's
// rules follow when `budget` is given.
void print_markdown_comparison(const build_comparison& comparison,
                               const budget_outcome* budget, std::ostream& out);

// The budget's rules checked against one build, as a table.
void print_markdown_check(const build_snapshot& build,
                          const budget_outcome& budget, std::ostream& out);

}  // namespace morvek

#endif
