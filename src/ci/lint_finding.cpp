/*
 * Helpers shared by the lint checks: address and quoting formats, severity names, counting and
 * ordering of findings, and the two renderings of a finished list. One renders a line of text per
 * finding, the other the versioned JSON lint document. The checks append findings in whatever
 * order they run, so sort_findings must run before printing for the output to follow the files.
 * Both renderers spell the level through severity_name, so the text and JSON forms agree.
 */
#include "ci/lint_finding.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace morvek {

// %08llX pads to at least eight digits and widens for larger values. 0x1F00 gives "0x00001F00" and
// 0x123456789 gives "0x123456789". The 24-byte buffer fits "0x", 16 digits and the terminator.
std::string address_text(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%08llX",
                static_cast<unsigned long long>(value));
  return text;
}

std::string in_quotes(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// The trailing return covers a value outside the three enumerators, which the switch over an enum
// class does not exclude. Such a value prints as "error".
const char* severity_name(severity level) {
  switch (level) {
    case severity::error:
      return "error";
    case severity::warning:
      return "warning";
    case severity::note:
      return "note";
  }
  return "error";
}

// Only errors count, and only those whose file string equals `file` exactly. Several errors on one
// line collapse into one set entry.
std::unordered_set<std::size_t> error_lines(
    const std::vector<lint_finding>& findings, const std::string& file) {
  std::unordered_set<std::size_t> lines;
  for (const lint_finding& finding : findings) {
    if (finding.level == severity::error && finding.file == file) {
      lines.insert(finding.line);
    }
  }
  return lines;
}

// Each finding adds to exactly one of the three counters, so the sum of the counts equals
// findings.size().
lint_counts count_findings(const std::vector<lint_finding>& findings) {
  lint_counts counts;
  for (const lint_finding& finding : findings) {
    switch (finding.level) {
      case severity::error:
        ++counts.errors;
        break;
      case severity::warning:
        ++counts.warnings;
        break;
      case severity::note:
        ++counts.notes;
        break;
    }
  }
  return counts;
}

void sort_findings(std::vector<lint_finding>& findings,
                   const std::vector<std::string>& files) {
  // The rank is the file's index in `files`. A file not in the list gets files.size(), so its
  // findings sort after all listed files, and findings of several unlisted files share that rank
  // and interleave by line and column.
  const auto file_rank = [&files](const std::string& file) {
    return static_cast<std::size_t>(
        std::find(files.begin(), files.end(), file) - files.begin());
  };
  // A stable sort keeps findings at the same place in the order the checks added them. Two
  // findings at map:5:3 print in insertion order.
  std::stable_sort(
      findings.begin(), findings.end(),
      [&file_rank](const lint_finding& a, const lint_finding& b) {
        return std::make_tuple(file_rank(a.file), a.line, a.column) <
               std::make_tuple(file_rank(b.file), b.line, b.column);
      });
}

void print_findings(const std::vector<lint_finding>& findings,
                    std::ostream& out) {
  for (const lint_finding& finding : findings) {
    out << finding.file << ':' << finding.line << ':' << finding.column << ": "
        << severity_name(finding.level) << ": " << finding.message;
    // An empty hint adds nothing, so the line then runs straight from the message to the bracketed
    // kind.
    if (!finding.hint.empty()) out << "; " << finding.hint;
    out << " [" << finding.kind << "]\n";
  }
}

nlohmann::ordered_json lint_document(
    const nlohmann::ordered_json& inputs,
    const std::vector<lint_finding>& findings) {
  nlohmann::ordered_json document;
  document["version"] = kLintDocumentVersion;
  document["inputs"] = inputs;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const lint_finding& finding : findings) {
    nlohmann::ordered_json item;
    item["file"] = finding.file;
    item["line"] = finding.line;
    item["column"] = finding.column;
    item["severity"] = severity_name(finding.level);
    item["kind"] = finding.kind;
    item["message"] = finding.message;
    // An empty hint becomes JSON null rather than "", matching how absent inputs are shown.
    item["hint"] = finding.hint.empty() ? nlohmann::ordered_json()
                                        : nlohmann::ordered_json(finding.hint);
    list.push_back(std::move(item));
  }
  document["findings"] = std::move(list);
  // The summary is counted from the same list that was just written, so it always agrees with the
  // findings array.
  const lint_counts counts = count_findings(findings);
  document["summary"] = {{"errors", counts.errors},
                         {"warnings", counts.warnings},
                         {"notes", counts.notes}};
  return document;
}

}  // namespace morvek
