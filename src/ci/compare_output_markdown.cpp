/*
 * Renders compare and check as markdown for a pull-request comment. cell and code keep map,
 * section, search and rule text from breaking a table or a code span. The comparison comes out as
 * a figure table with unchanged figures folded into details, a section table of at most ten rows
 * with the rest folded too, the ROM and RAM explanations, and then the budget table.
 */
#include "ci/compare_output_markdown.h"

#include <algorithm>
#include <cmath>

#include "ci/compare_output_parts.h"

namespace morvek {

namespace {

// A table cell: pipes escaped, control characters written out.
std::string cell(const std::string& text) {
  std::string result;
  for (const char c : printable(text)) {
    // A pipe would end the cell, so each one gets a backslash. printable has already turned
    // control characters such as newlines into escapes, so a row stays on one line.
    if (c == '|') result += '\\';
    result += c;
  }
  return result;
}

// Inline code; a text with a backtick goes between double backticks.
std::string code(const std::string& text) {
  const std::string shown = cell(text);
  // A backtick would close a single-backtick span, so such text goes between double backticks with
  // spaces: "a`b" becomes "`` a`b ``".
  return shown.find('`') == std::string::npos ? "`" + shown + "`"
                                              : "`` " + shown + " ``";
}

std::string figure_label(const figure_change& change) {
  // A search is labelled by its text, as code; any other figure uses its label as it stands.
  return change.label == "search" ? "search " + code(change.search)
                                  : change.label;
}

void markdown_figure_rows(const std::vector<const figure_change*>& rows,
                          std::ostream& out) {
  out << "| | before | after | delta | change % | share pts |\n";
  out << "|---|---:|---:|---:|---:|---:|\n";
  for (const figure_change* row : rows) {
    out << "| " << figure_label(*row) << " | " << before_text(*row) << " | "
        << after_text(*row) << " | " << signed_bytes(row->delta()) << " | "
        << change_text(row->change_percent()) << " | "
        << points_text(row->points()) << " |\n";
  }
}

void markdown_section_rows(const std::vector<section_change>& sections,
                           std::size_t from, std::size_t to,
                           std::ostream& out) {
  out << "| section | where | before | after | delta |\n";
  out << "|---|---|---:|---:|---:|\n";
  for (std::size_t i = from; i < to; ++i) {
    const section_change& change = sections[i];
    out << "| " << code(change.name) << " | " << where_text(change) << " | "
        << before_text(change) << " | " << after_text(change) << " | "
        << signed_bytes(change.delta()) << " |\n";
  }
}

void markdown_budget(const budget_outcome& budget, std::ostream& out) {
  out << "#### Budget: " << budget_summary(budget) << "\n\n";
  out << "| rule | status | value |\n";
  out << "|---|---|---|\n";
  for (const rule_result& result : budget.results) {
    // A broken rule's status is written in bold; the value text goes through cell like the other
    // cell text.
    const bool broken = result.outcome == rule_result::status::broken;
    out << "| " << code(result.rule.text) << " | "
        << (broken ? "**broken**" : status_text(result.outcome)) << " | "
        << cell(rule_value_text(result)) << " |\n";
  }
}

// Sections listed before the rest goes into collapsed details.
constexpr std::size_t kSectionsShown = 10;

}  // namespace

void print_markdown_comparison(const build_comparison& comparison,
                               const budget_outcome* budget,
                               std::ostream& out) {
  out << "### Memory change\n\n";
  out << code(comparison.base_map) << " -> " << code(comparison.new_map)
      << "\n\n";

  // RAM and ROM, then the segments and searches that changed, largest
  // change first; the unchanged ones go into the details.
  std::vector<const figure_change*> changed{&comparison.ram, &comparison.rom};
  std::vector<const figure_change*> others;
  std::vector<const figure_change*> parts = parts_of(comparison);
  // stable_sort keeps segments ahead of searches, each in its own order, when their absolute
  // deltas are equal.
  std::stable_sort(parts.begin(), parts.end(),
                   [](const figure_change* a, const figure_change* b) {
                     return std::fabs(a->delta()) > std::fabs(b->delta());
                   });
  for (const figure_change* part : parts) {
    // A part goes into the details only when it is in both builds with a delta of zero. One that
    // appeared or vanished counts as changed even at zero bytes.
    const bool same = part->in_base && part->in_new && part->delta() == 0;
    (same ? others : changed).push_back(part);
  }
  markdown_figure_rows(changed, out);
  if (!others.empty()) {
    out << "\n<details><summary>" << others.size()
        << " unchanged segments and searches</summary>\n\n";
    markdown_figure_rows(others, out);
    out << "\n</details>\n";
  }
  // The note explaining the change % and share pts columns is printed once, below both figure
  // tables.
  out << "\n" << kFigureColumns << "\n\n";

  const std::vector<section_change>& sections = comparison.sections;
  if (sections.empty()) {
    out << "No section changed.\n\n";
  } else {
    // The first ten sections are shown: 14 sections give 10 rows and a details block titled "4
    // more sections".
    const std::size_t shown = std::min(sections.size(), kSectionsShown);
    out << "**Sections that changed**, largest change first\n\n";
    markdown_section_rows(sections, 0, shown, out);
    if (shown < sections.size()) {
      out << "\n<details><summary>" << sections.size() - shown
          << " more sections</summary>\n\n";
      markdown_section_rows(sections, shown, sections.size(), out);
      out << "\n</details>\n";
    }
    out << "\n";
  }
  // Two spaces end a line without ending the paragraph.
  out << rom_explained(comparison) << "  \n";
  out << ram_explained(comparison) << "\n";

  // The budget table is added only when compare was given a budget.
  if (budget != nullptr) {
    out << "\n";
    markdown_budget(*budget, out);
  }
}

void print_markdown_check(const build_snapshot& build,
                          const budget_outcome& budget, std::ostream& out) {
  out << "### Memory budget\n\n" << code(build.map) << "\n\n";
  markdown_budget(budget, out);
}

}  // namespace morvek
