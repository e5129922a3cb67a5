#ifndef MORVEK_CI_CI_FINDING_H
#define MORVEK_CI_CI_FINDING_H

#include <cstddef>
#include <string>
#include <vector>

#include "ci/budget_check.h"
#include "ci/lint_finding.h"
#include "ci/snapshot.h"

namespace morvek {

// Something a CI system shows where the team looks (an annotation, a Code
// Quality issue): a broken budget rule or what the audit of a build found.
// The writers for CI systems take a list of them, from whichever check made
// them.
struct ci_finding {
  enum class level { error, warning, note };

  level severity = level::error;
  std::string check;       // what found it: "memory-budget", ...
  std::string title;       // a short headline
  std::string message;     // what is wrong, with its figures
  std::string file;        // the file it concerns; empty: none
  std::size_t line = 0;    // from 1; 0: the file as a whole
  std::size_t column = 0;  // from 1; 0: the line as a whole
  // What stays the same while the finding does (the rule, the section's
  // name), not its figures: a CI system follows a finding from one build to
  // the next by it.
  std::string identity;
};

// One error per broken rule, at its line of the budget file:
//   "RAM max 0x3000: 14164 > 12288"
std::vector<ci_finding> budget_findings(const budget_outcome& budget);

// What the audit of `build` finds that the report leaves unexplained: an
// error for RAM, ROM or a segment used beyond its total (at the memory
// definition), a warning for each group of overlapping entries (at the
// memory definition) and for each section the reader dropped because it
// lies outside the entries or lacks its attribute line (at the map).
// Sections dropped by the reader's name and attribute rules, and empty
// ones, are left out of the report by design and are no finding.
std::vector<ci_finding> audit_findings(const build_snapshot& build);

// Lint's findings, each at its file, line and column, its kind as the check
// and the title, its hint after the message: "...; HINT".
std::vector<ci_finding> lint_ci_findings(
    const std::vector<lint_finding>& findings);

}  // namespace morvek

#endif
