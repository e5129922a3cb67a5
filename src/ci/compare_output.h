#ifndef MORVEK_CI_COMPARE_OUTPUT_H
#define MORVEK_CI_COMPARE_OUTPUT_H

#include <ostream>

#include "ci/budget_check.h"
#include "ci/comparison.h"
#include "ci/snapshot.h"

namespace morvek {

// The formats of compare and check: text for a terminal or a log, markdown
// for a pull-request comment, JSON for other tools.
enum class report_format { text, markdown, json };

// Prints the comparison of two builds and, when given, the budget's rules.
void print_comparison(const build_comparison& comparison,
                      const budget_outcome* budget, report_format format,
                      std::ostream& out);

// Prints the budget's rules checked against one build.
void print_check(const build_snapshot& build, const budget_outcome& budget,
                 report_format format, std::ostream& out);

}  // namespace morvek

#endif
