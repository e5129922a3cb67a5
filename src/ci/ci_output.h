#ifndef MORVEK_CI_CI_OUTPUT_H
#define MORVEK_CI_CI_OUTPUT_H

#include <ostream>
#include <string>

#include "ci/budget_check.h"
#include "ci/snapshot.h"

namespace morvek {

// The formats of compare and check that a CI system reads itself, beside
// Morvek's text, markdown and JSON.
enum class ci_format {
  junit,   // the budget's rules as test cases (GitLab, Jenkins)
  github,  // workflow commands: annotations of broken rules and the audit
  gitlab,  // a Code Quality report of the broken rules
};

// The CI format that --format names; false for the other formats.
bool ci_format_named(const std::string& name, ci_format& format);

// Whether the format has nothing to show without a budget (junit, gitlab).
bool needs_budget(ci_format format);

// Prints the run's outcome for the CI system: the rules of `budget` (empty
// without one) checked against the build `now`, and for github also what
// the audit of `now` finds.
void print_ci_output(ci_format format, const build_snapshot& now,
                     const budget_outcome& budget, std::ostream& out);

}  // namespace morvek

#endif
