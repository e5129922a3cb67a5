#include "ci/compare_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>

#include <nlohmann/json.hpp>

#include "ci/export_document.h"

namespace morvek {

using json = nlohmann::ordered_json;

std::string printable(const std::string& name) {
  std::string text;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\t') {
      text += "\\t";
    } else if (c == '\r') {
      text += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    } else {
      text += c;
    }
  }
  return text;
}

namespace {

// Whole bytes without a fraction; bit sections give eighths, shown exactly.
std::string bytes_text(double value) {
  if (std::isnan(value)) return "-";
  char text[64];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string result = text;
  result.erase(result.find_last_not_of('0') + 1);
  return result;
}

std::string signed_bytes(double value) {
  return value > 0 ? "+" + bytes_text(value) : bytes_text(value);
}

// "-" where a figure is missing or 0 of 0; "inf%" for a part of nothing.
std::string percent_text(double value) {
  if (std::isnan(value)) return "-";
  if (std::isinf(value)) return value > 0 ? "inf%" : "-inf%";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f%%", value);
  return text;
}

std::string points_text(double value) {
  if (!std::isfinite(value)) return "-";
  if (std::fabs(value) < 0.005) return "0.00";
  char text[64];
  std::snprintf(text, sizeof text, "%+.2f", value);
  return text;
}

std::string before_text(const figure_change& change) {
  return change.in_base ? bytes_text(change.before) : "-";
}
std::string after_text(const figure_change& change) {
  return change.in_new ? bytes_text(change.after) : "-";
}

std::string where_text(const section_change& change) {
  return change.list == "program"
             ? "program, segment " + std::to_string(change.area_index)
             : "memory, area " + std::to_string(change.area_index);
}

std::string list_text(const list_change& list) {
  return signed_bytes(list.delta) + " = " + std::to_string(list.grown_count) +
         " grown " + signed_bytes(list.grown) + ", " +
         std::to_string(list.shrunk_count) + " shrunk " +
         signed_bytes(list.shrunk) + ", " + std::to_string(list.added_count) +
         " added " + signed_bytes(list.added) + ", " +
         std::to_string(list.removed_count) + " removed " +
         signed_bytes(list.removed);
}

std::string limit_text(const budget_rule& rule) {
  if (!rule.percent) return bytes_text(rule.limit);
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", rule.limit);
  std::string result = text;
  result.erase(result.find_last_not_of('0') + 1);
  if (result.back() == '.') result.pop_back();
  return result + "%";
}

// The figure a rule was held against, as the rule states its limit, and the
// limit: "31.61% > 30%", "+512 > 256 (74660 -> 75172)".
std::string rule_value_text(const rule_result& result) {
  std::string text;
  const budget_rule& rule = result.rule;
  if (!std::isnan(result.value)) {
    const bool growth = rule.limit_kind == budget_rule::kind::growth;
    if (rule.percent) {
      text =
          (growth && result.value > 0 ? "+" : "") + percent_text(result.value);
    } else {
      text = growth ? signed_bytes(result.value) : bytes_text(result.value);
    }
    text += result.outcome == rule_result::status::broken ? " > " : " <= ";
    text += limit_text(rule);
    if (growth) {
      text += " (" + bytes_text(result.before) + " -> " +
              bytes_text(result.after) + ")";
    }
  }
  if (!result.note.empty()) text += (text.empty() ? "" : ", ") + result.note;
  return text;
}

const char* status_text(rule_result::status outcome) {
  switch (outcome) {
    case rule_result::status::ok:
      return "ok";
    case rule_result::status::broken:
      return "broken";
    case rule_result::status::skipped:
      return "skipped";
  }
  return "";
}

std::string budget_summary(const budget_outcome& budget) {
  return std::to_string(broken_rules(budget.results)) + " of " +
         std::to_string(budget.results.size()) + " rules broken";
}

// ---- text

void text_budget(const budget_outcome& budget, std::ostream& out) {
  out << "Budget " << budget.file << ": " << budget_summary(budget) << "\n";
  std::size_t width = 0;
  for (const rule_result& result : budget.results) {
    width = std::max(width, result.rule.text.size());
  }
  for (const rule_result& result : budget.results) {
    std::string status = status_text(result.outcome);
    if (result.outcome == rule_result::status::broken) status = "BROKEN";
    out << "  " << std::left << std::setw(8) << status
        << std::setw(static_cast<int>(width)) << result.rule.text << std::right
        << "  " << rule_value_text(result) << "\n";
  }
}

std::string text_label(const figure_change& change) {
  return change.label == "search"
             ? "search \"" + printable(change.search) + "\""
             : change.label;
}

// The segments, then the searches.
std::vector<const figure_change*> parts_of(const build_comparison& comparison) {
  std::vector<const figure_change*> parts;
  for (const figure_change& change : comparison.segments) {
    parts.push_back(&change);
  }
  for (const figure_change& change : comparison.searches) {
    parts.push_back(&change);
  }
  return parts;
}

void text_comparison(const build_comparison& comparison,
                     const budget_outcome* budget, std::ostream& out) {
  out << "Memory change from " << comparison.base_document << " to "
      << comparison.new_document << "\n";
  out << "  base map: " << comparison.base_map << "\n";
  out << "  new map:  " << comparison.new_map << "\n\n";

  std::vector<const figure_change*> rows{&comparison.ram, &comparison.rom};
  for (const figure_change* part : parts_of(comparison)) rows.push_back(part);
  std::size_t width = 10;
  for (const figure_change* row : rows) {
    width = std::max(width, text_label(*row).size());
  }
  const int label = static_cast<int>(width);
  out << std::left << std::setw(label) << "" << std::right << std::setw(12)
      << "before" << std::setw(12) << "after" << std::setw(12) << "delta"
      << std::setw(10) << "points"
      << "\n";
  for (const figure_change* row : rows) {
    out << std::left << std::setw(label) << text_label(*row) << std::right
        << std::setw(12) << before_text(*row) << std::setw(12)
        << after_text(*row) << std::setw(12) << signed_bytes(row->delta())
        << std::setw(10) << points_text(row->points()) << "\n";
  }
  out << "\n";

  if (comparison.sections.empty()) {
    out << "No section changed.\n";
  } else {
    out << "Sections that changed, largest change first:\n";
    out << std::setw(12) << "delta" << std::setw(12) << "before"
        << std::setw(12) << "after"
        << "  section\n";
    for (const section_change& change : comparison.sections) {
      out << std::setw(12) << signed_bytes(change.delta()) << std::setw(12)
          << (change.in_base ? bytes_text(change.before) : "-") << std::setw(12)
          << (change.in_new ? bytes_text(change.after) : "-") << "  "
          << printable(change.name) << " (" << where_text(change) << ") "
          << change.kind() << "\n";
    }
  }
  out << "\n";
  out << "ROM " << signed_bytes(comparison.rom.delta()) << ", program sections "
      << list_text(comparison.program) << "\n";
  out << "RAM " << signed_bytes(comparison.ram.delta()) << ", memory sections "
      << list_text(comparison.memory) << "\n";

  if (budget != nullptr) {
    out << "\n";
    text_budget(*budget, out);
  }
}

// ---- markdown

// A table cell: pipes escaped, control characters written out.
std::string cell(const std::string& text) {
  std::string result;
  for (const char c : printable(text)) {
    if (c == '|') result += '\\';
    result += c;
  }
  return result;
}

std::string code(const std::string& text) {
  const std::string shown = cell(text);
  return shown.find('`') == std::string::npos ? "`" + shown + "`"
                                              : "`` " + shown + " ``";
}

std::string figure_label(const figure_change& change) {
  return change.label == "search" ? "search " + code(change.search)
                                  : change.label;
}

void markdown_figure_rows(const std::vector<const figure_change*>& rows,
                          std::ostream& out) {
  out << "| | before | after | delta | points |\n";
  out << "|---|---:|---:|---:|---:|\n";
  for (const figure_change* row : rows) {
    out << "| " << figure_label(*row) << " | " << before_text(*row) << " | "
        << after_text(*row) << " | " << signed_bytes(row->delta()) << " | "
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
        << (change.in_base ? bytes_text(change.before) : "-") << " | "
        << (change.in_new ? bytes_text(change.after) : "-") << " | "
        << signed_bytes(change.delta()) << " |\n";
  }
}

void markdown_budget(const budget_outcome& budget, std::ostream& out) {
  out << "#### Budget: " << budget_summary(budget) << "\n\n";
  out << "| rule | status | value |\n";
  out << "|---|---|---|\n";
  for (const rule_result& result : budget.results) {
    const bool broken = result.outcome == rule_result::status::broken;
    out << "| " << code(result.rule.text) << " | "
        << (broken ? "**broken**" : status_text(result.outcome)) << " | "
        << cell(rule_value_text(result)) << " |\n";
  }
}

constexpr std::size_t kSectionsShown = 10;

void markdown_comparison(const build_comparison& comparison,
                         const budget_outcome* budget, std::ostream& out) {
  out << "### Memory change\n\n";
  out << code(comparison.base_map) << " -> " << code(comparison.new_map)
      << "\n\n";

  // RAM and ROM, then the segments and searches that changed, largest
  // change first; the unchanged ones go into the details.
  std::vector<const figure_change*> changed{&comparison.ram, &comparison.rom};
  std::vector<const figure_change*> others;
  std::vector<const figure_change*> parts = parts_of(comparison);
  std::stable_sort(parts.begin(), parts.end(),
                   [](const figure_change* a, const figure_change* b) {
                     return std::fabs(a->delta()) > std::fabs(b->delta());
                   });
  for (const figure_change* part : parts) {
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
  out << "\n";

  const std::vector<section_change>& sections = comparison.sections;
  if (sections.empty()) {
    out << "No section changed.\n\n";
  } else {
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
  out << "ROM " << signed_bytes(comparison.rom.delta()) << ", program sections "
      << list_text(comparison.program) << "  \n";
  out << "RAM " << signed_bytes(comparison.ram.delta()) << ", memory sections "
      << list_text(comparison.memory) << "\n";

  if (budget != nullptr) {
    out << "\n";
    markdown_budget(*budget, out);
  }
}

// ---- json

json number(double value) {
  return std::isfinite(value) ? json(value) : json(nullptr);
}

// Bytes: whole numbers as integers, eighths (bit sections) as fractions.
json amount(double value) {
  if (value == std::floor(value) && std::fabs(value) < 9.0e15) {
    return json(static_cast<std::int64_t>(value));
  }
  return number(value);
}

json figure_json(const figure_change& change) {
  return {{"before", change.in_base ? amount(change.before) : json(nullptr)},
          {"after", change.in_new ? amount(change.after) : json(nullptr)},
          {"delta", amount(change.delta())},
          {"percent_before", number(change.percent_before)},
          {"percent_after", number(change.percent_after)},
          {"points", number(change.points())}};
}

json list_json(const list_change& list) {
  return {
      {"delta", list.delta},
      {"grown", {{"sections", list.grown_count}, {"bytes", list.grown}}},
      {"shrunk", {{"sections", list.shrunk_count}, {"bytes", list.shrunk}}},
      {"added", {{"sections", list.added_count}, {"bytes", list.added}}},
      {"removed", {{"sections", list.removed_count}, {"bytes", list.removed}}}};
}

json budget_json(const budget_outcome& budget) {
  json rules = json::array();
  for (const rule_result& result : budget.results) {
    const budget_rule& rule = result.rule;
    json entry = {
        {"line", rule.line},
        {"rule", rule.text},
        {"status", status_text(result.outcome)},
        {"value", rule.percent ? number(result.value) : amount(result.value)},
        {"limit", rule.percent ? json(rule.limit) : amount(rule.limit)},
        {"unit", rule.percent ? "percent" : "bytes"}};
    if (rule.limit_kind == budget_rule::kind::growth &&
        result.outcome != rule_result::status::skipped) {
      entry["before"] = amount(result.before);
      entry["after"] = amount(result.after);
    }
    entry["note"] = result.note;
    rules.push_back(std::move(entry));
  }
  return {{"file", budget.file},
          {"broken", broken_rules(budget.results)},
          {"rules", std::move(rules)}};
}

void json_comparison(const build_comparison& comparison,
                     const budget_outcome* budget, std::ostream& out) {
  json document;
  document["schema"] = kExportSchema;
  document["base"] = {{"document", comparison.base_document},
                      {"map", comparison.base_map}};
  document["new"] = {{"document", comparison.new_document},
                     {"map", comparison.new_map}};
  document["ram"] = figure_json(comparison.ram);
  document["rom"] = figure_json(comparison.rom);
  document["segments"] = json::array();
  for (std::size_t i = 0; i < comparison.segments.size(); ++i) {
    json entry = {{"index", i}};
    entry.update(figure_json(comparison.segments[i]));
    document["segments"].push_back(std::move(entry));
  }
  document["searches"] = json::array();
  for (const figure_change& change : comparison.searches) {
    json entry = {{"text", change.search}};
    entry.update(figure_json(change));
    document["searches"].push_back(std::move(entry));
  }
  document["sections"] = json::array();
  for (const section_change& change : comparison.sections) {
    document["sections"].push_back(
        {{"name", change.name},
         {"list", change.list},
         {"area_index", change.area_index},
         {"change", change.kind()},
         {"before", change.in_base ? amount(change.before) : json(nullptr)},
         {"after", change.in_new ? amount(change.after) : json(nullptr)},
         {"delta", amount(change.delta())}});
  }
  document["explained"] = {{"program", list_json(comparison.program)},
                           {"memory", list_json(comparison.memory)}};
  document["budget"] = budget != nullptr ? budget_json(*budget) : json(nullptr);
  out << document_text(document);
}

}  // namespace

void print_comparison(const build_comparison& comparison,
                      const budget_outcome* budget, report_format format,
                      std::ostream& out) {
  switch (format) {
    case report_format::text:
      text_comparison(comparison, budget, out);
      return;
    case report_format::markdown:
      markdown_comparison(comparison, budget, out);
      return;
    case report_format::json:
      json_comparison(comparison, budget, out);
      return;
  }
}

void print_check(const build_snapshot& build, const budget_outcome& budget,
                 report_format format, std::ostream& out) {
  switch (format) {
    case report_format::text:
      out << "Build " << build.document << " (" << build.map << ")\n";
      text_budget(budget, out);
      return;
    case report_format::markdown:
      out << "### Memory budget\n\n" << code(build.map) << "\n\n";
      markdown_budget(budget, out);
      return;
    case report_format::json: {
      json document;
      document["schema"] = kExportSchema;
      document["new"] = {{"document", build.document}, {"map", build.map}};
      document["budget"] = budget_json(budget);
      out << document_text(document);
      return;
    }
  }
}

}  // namespace morvek
