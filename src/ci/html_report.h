#ifndef MORVEK_CI_HTML_REPORT_H
#define MORVEK_CI_HTML_REPORT_H

#include <cstddef>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "ci/budget_check.h"
#include "ci/comparison.h"
#include "ci/memory_picture.h"
#include "ci/svg_map.h"

namespace morvek {

// The HTML reports: one self-contained page (style sheet, script and
// drawings inside, nothing loaded, a Content-Security-Policy that forbids
// loading) that shows a build, or the change between two builds, as
// pictures and tables. Every figure comes from the export documents (and,
// for a change, from compare_builds): the page computes no figure of its
// own. Each figure is written as <data value="V" data-figure="PATH">, V
// the exact value (JSON, null where the document has null) and PATH its
// place in the document ("rom.used", "segments.1.percent"); in a change
// page PATH starts with "compare:", naming a field of `morvek-ci compare
// --format json`. The visible text rounds V as Morvek's report does.
// Everything is readable without the script, which only adds interaction.

struct page_options {
  std::string generator;                   // "morvek-ci 1.6.0", for the footer
  const budget_outcome* budget = nullptr;  // the budget's results, if any
  std::size_t max_rows = 100;  // rows of the long tables; a count follows
};

// The report of one build from its export document and its picture.
void write_build_page(const nlohmann::json& document,
                      const memory_picture& picture,
                      const page_options& options, std::ostream& out);

// Two builds and their comparison (of the snapshots of the same documents).
struct build_pair {
  const nlohmann::json& base_document;
  const memory_picture& base_picture;
  const nlohmann::json& new_document;
  const memory_picture& new_picture;
  const build_comparison& comparison;
};

// The report of the change from the base build to the new one.
void write_change_page(const build_pair& builds, const page_options& options,
                       std::ostream& out);

// What the map of the new build marks: the change of each of its sections
// (unchanged where the comparison lists none) and the removed sections.
map_changes changes_for_map(const build_pair& builds);

}  // namespace morvek

#endif
