/*
 * Hands compare and check to the text, markdown or JSON printer of the chosen format. Each case
 * returns, so exactly one printer writes to `out`.
 */
#include "ci/compare_output.h"

#include "ci/compare_output_json.h"
#include "ci/compare_output_markdown.h"
#include "ci/compare_output_text.h"

namespace morvek {

// `budget` may be null; it is passed on as it is, and each printer decides what to show without
// it.
void print_comparison(const build_comparison& comparison,
                      const budget_outcome* budget, report_format format,
                      std::ostream& out) {
  switch (format) {
    case report_format::text:
      print_text_comparison(comparison, budget, out);
      return;
    case report_format::markdown:
      print_markdown_comparison(comparison, budget, out);
      return;
    case report_format::json:
      print_json_comparison(comparison, budget, out);
      return;
  }
}

// Unlike a comparison, a check always has a budget, so the budget is taken by reference.
void print_check(const build_snapshot& build, const budget_outcome& budget,
                 report_format format, std::ostream& out) {
  switch (format) {
    case report_format::text:
      print_text_check(build, budget, out);
      return;
    case report_format::markdown:
      print_markdown_check(build, budget, out);
      return;
    case report_format::json:
      print_json_check(build, budget, out);
      return;
  }
}

}  // namespace morvek
