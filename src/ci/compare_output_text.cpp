/*
 * Writes a build comparison, or one build's budget check, as fixed-width plain-text columns for a
 * terminal or a CI log. print_text_comparison prints a heading with both documents and maps, one
 * table row each for RAM, ROM, every segment and every search, then the changed sections, the ROM
 * and RAM explanations and, when a budget is passed, the rules through text_budget. Every figure
 * is formatted by the shared helpers of compare_output_parts.h, so only the layout is decided
 * here.
 */
#include "ci/compare_output_text.h"

#include <algorithm>
#include <iomanip>

#include "ci/compare_output_parts.h"

namespace morvek {

namespace {

// The rule column is padded to the longest rule text so every value starts in the same column.
// std::right is set again after the text so the next line's fields are right-aligned.
void text_budget(const budget_outcome& budget, std::ostream& out) {
  out << "Budget " << budget.file << ": " << budget_summary(budget) << "\n";
  std::size_t width = 0;
  for (const rule_result& result : budget.results) {
    width = std::max(width, result.rule.text.size());
  }
  for (const rule_result& result : budget.results) {
    std::string status = status_text(result.outcome);
    // A broken rule is written in capitals so it stands out in a log.
    if (result.outcome == rule_result::status::broken) status = "BROKEN";
    out << "  " << std::left << std::setw(8) << status
        << std::setw(static_cast<int>(width)) << result.rule.text << std::right
        << "  " << rule_value_text(result) << "\n";
  }
}

// Every search carries the label "search", so its quoted text is what tells the rows apart.
std::string text_label(const figure_change& change) {
  return change.label == "search"
             ? "search \"" + printable(change.search) + "\""
             : change.label;
}

}  // namespace

void print_text_comparison(const build_comparison& comparison,
                           const budget_outcome* budget, std::ostream& out) {
  out << "Memory change from " << comparison.base_document << " to "
      << comparison.new_document << "\n";
  out << "  base map: " << comparison.base_map << "\n";
  out << "  new map:  " << comparison.new_map << "\n\n";

  std::vector<const figure_change*> rows{&comparison.ram, &comparison.rom};
  for (const figure_change* part : parts_of(comparison)) rows.push_back(part);
  // The label column is at least 10 wide and grows to the longest label. Example: the label search
  // "abc" is 12 characters, so every label is padded to 12.
  std::size_t width = 10;
  for (const figure_change* row : rows) {
    width = std::max(width, text_label(*row).size());
  }
  const int label = static_cast<int>(width);
  out << std::left << std::setw(label) << "" << std::right << std::setw(12)
      << "before" << std::setw(12) << "after" << std::setw(12) << "delta"
      << std::setw(10) << "change %" << std::setw(11) << "share pts"
      << "\n";
  for (const figure_change* row : rows) {
    out << std::left << std::setw(label) << text_label(*row) << std::right
        << std::setw(12) << before_text(*row) << std::setw(12)
        << after_text(*row) << std::setw(12) << signed_bytes(row->delta())
        << std::setw(10) << change_text(row->change_percent()) << std::setw(11)
        << points_text(row->points()) << "\n";
  }
  out << kFigureColumns << "\n\n";

  if (comparison.sections.empty()) {
    out << "No section changed.\n";
  } else {
    // The sections arrive already sorted largest change first, so they print in that order.
    out << "Sections that changed, largest change first:\n";
    out << std::setw(12) << "delta" << std::setw(12) << "before"
        << std::setw(12) << "after"
        << "  section\n";
    for (const section_change& change : comparison.sections) {
      out << std::setw(12) << signed_bytes(change.delta()) << std::setw(12)
          << before_text(change) << std::setw(12) << after_text(change) << "  "
          << printable(change.name) << " (" << where_text(change) << ") "
          << change.kind() << "\n";
    }
  }
  out << "\n";
  out << rom_explained(comparison) << "\n";
  out << ram_explained(comparison) << "\n";

  if (budget != nullptr) {
    out << "\n";
    text_budget(*budget, out);
  }
}

void print_text_check(const build_snapshot& build, const budget_outcome& budget,
                      std::ostream& out) {
  out << "Build " << build.document << " (" << build.map << ")\n";
  text_budget(budget, out);
}

}  // namespace morvek
