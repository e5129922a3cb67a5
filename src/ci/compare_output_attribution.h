#ifndef MORVEK_CI_COMPARE_OUTPUT_ATTRIBUTION_H
#define MORVEK_CI_COMPARE_OUTPUT_ATTRIBUTION_H

#include <ostream>

#include <nlohmann/json.hpp>

#include "ci/attribution_comparison.h"

namespace morvek {

// The symbols and files that changed, for each printer of compare. Each
// prints nothing (and the JSON part is not added) when the comparison has
// no symbols.

// Aligned columns: the largest symbol changes, then the largest file
// changes, each followed by how the list adds up.
void print_text_attribution(const attribution_comparison& comparison,
                            std::ostream& out);

// The same as two tables, for a pull-request comment.
void print_markdown_attribution(const attribution_comparison& comparison,
                                std::ostream& out);

// Adds "symbols" and "files" to the comparison document.
void add_json_attribution(const attribution_comparison& comparison,
                          nlohmann::ordered_json& document);

}  // namespace morvek

#endif
