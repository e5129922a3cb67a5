#ifndef MORVEK_CI_EXPORT_DOCUMENT_H
#define MORVEK_CI_EXPORT_DOCUMENT_H

#include <cstdint>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "ci/analysis.h"

namespace morvek {

// The version of the export document's layout. A reader of the documents
// checks it; a change that moves or removes a field raises it.
constexpr int kExportSchema = 1;

// "0x" and eight upper-case hexadecimal digits.
std::string hex_text(std::uint32_t value);

// A figure as the documents write it: JSON has no infinity or not-a-number,
// which come only from a zero divisor, so those are null.
nlohmann::ordered_json json_number(double value);

// The export document of one analysis (README: "morvek-ci export"). Figures
// are the exact values Morvek rounds for its text; a division by zero, which
// Morvek prints as inf or nan, is null.
nlohmann::ordered_json export_document(const analysis& result);

// The document as text: indented by two, non-ASCII bytes kept, invalid UTF-8
// replaced, and a final line end.
std::string document_text(const nlohmann::ordered_json& document);

// One row per section, placed or dropped, with a header row (README:
// "CSV"). Fields are quoted where they hold a comma, a quote or a line end.
void write_csv(const analysis& result, std::ostream& out);

}  // namespace morvek

#endif
