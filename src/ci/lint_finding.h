#ifndef MORVEK_CI_LINT_FINDING_H
#define MORVEK_CI_LINT_FINDING_H

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

namespace morvek {

// The version of the lint document's layout; a change that moves or removes
// a field raises it.
constexpr int kLintDocumentVersion = 1;

enum class severity { error, warning, note };
const char* severity_name(severity level);

// One thing that is probably wrong with the inputs, at a place in one file.
// Lines and columns count from 1; a finding about a whole file stands at the
// place that shows it best (the first line of the file at worst).
struct lint_finding {
  std::string file;
  std::size_t line = 1;
  std::size_t column = 1;
  severity level = severity::error;
  std::string kind;     // short name of the check, e.g. "unknown-keyword"
  std::string message;  // what is wrong
  std::string hint;     // what to do about it; may be empty
};

// "0x" and eight (or more) upper-case hexadecimal digits.
std::string address_text(std::uint64_t value);
// `text` in single quotes.
std::string in_quotes(std::string_view text);

// The lines of `file` at which `findings` holds an error.
std::unordered_set<std::size_t> error_lines(
    const std::vector<lint_finding>& findings, const std::string& file);

struct lint_counts {
  std::size_t errors = 0;
  std::size_t warnings = 0;
  std::size_t notes = 0;
};
lint_counts count_findings(const std::vector<lint_finding>& findings);

// Puts the findings in the order they are printed: by file (in the order of
// `files`), then line, then column; findings at one place keep their order.
void sort_findings(std::vector<lint_finding>& findings,
                   const std::vector<std::string>& files);

// One line per finding:
//   FILE:LINE:COL: error: MESSAGE; HINT [KIND]
void print_findings(const std::vector<lint_finding>& findings,
                    std::ostream& out);

// The lint document (docs/morvek-ci.md, "lint --format json"). `inputs`
// names the files as given, null where one was not given.
nlohmann::ordered_json lint_document(const nlohmann::ordered_json& inputs,
                                     const std::vector<lint_finding>& findings);

}  // namespace morvek

#endif
