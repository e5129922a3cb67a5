#ifndef MORVEK_CI_COMPARE_OUTPUT_H
#define MORVEK_CI_COMPARE_OUTPUT_H

#include <ostream>
#include <string>
#include <vector>

#include "ci/budget.h"
#include "ci/comparison.h"
#include "ci/snapshot.h"

namespace morvek {

enum class report_format { text, markdown, json };

// The budget file and the outcome of each of its rules.
struct budget_outcome {
  std::string file;
  std::vector<rule_result> results;
};

// Prints the comparison of two builds and, when given, the budget's rules.
// Markdown is meant for a pull-request comment: the changed figures in one
// table, largest change first, the rest in collapsed details.
void print_comparison(const build_comparison& comparison,
                      const budget_outcome* budget, report_format format,
                      std::ostream& out);

// Prints the budget's rules checked against one build.
void print_check(const build_snapshot& build, const budget_outcome& budget,
                 report_format format, std::ostream& out);

// `name` with control characters written as \n, \t, \r or \xNN, so that
// every name prints on one line.
std::string printable(const std::string& name);

}  // namespace morvek

#endif
