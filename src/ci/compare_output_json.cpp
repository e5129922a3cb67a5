/*
 * Writes compare and check as JSON documents that carry the same schema tag. figure_json,
 * list_json and budget_json each turn one part of the comparison or budget into an ordered object.
 * The two printers put those objects together in a fixed key order, and document_text writes the
 * result.
 */
#include "ci/compare_output_json.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "ci/compare_output_parts.h"
#include "ci/export_document.h"

namespace morvek {

using json = nlohmann::ordered_json;

namespace {

// Bytes: whole numbers as integers, eighths (bit sections) as fractions.
json amount(double value) {
  // Whole values below 9e15 are written as integers; every integer that small is exact in a
  // double. 4096.0 gives 4096, while 4096.125 from a bit section stays a fraction.
  if (value == std::floor(value) && std::fabs(value) < 9.0e15) {
    return json(static_cast<std::int64_t>(value));
  }
  return json_number(value);
}

json figure_json(const figure_change& change) {
  // A missing side is null, but delta, the percentages, points and change percent are still
  // written, through json_number.
  return {{"before", change.in_base ? amount(change.before) : json(nullptr)},
          {"after", change.in_new ? amount(change.after) : json(nullptr)},
          {"delta", amount(change.delta())},
          {"percent_before", json_number(change.percent_before)},
          {"percent_after", json_number(change.percent_after)},
          {"points", json_number(change.points())},
          {"change_percent", json_number(change.change_percent())}};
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
        {"value",
         rule.percent ? json_number(result.value) : amount(result.value)},
        {"limit", rule.percent ? json(rule.limit) : amount(rule.limit)},
        {"unit", rule.percent ? "percent" : "bytes"}};
    // A growth rule also reports the before and after bytes it compared, unless it was skipped.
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

}  // namespace

void print_json_comparison(const build_comparison& comparison,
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
  // update appends the figure's keys after "index", so the index stays first in each segment
  // entry.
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
    // Sections are written in the comparison's order, with null on the side the section is missing
    // from.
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
  // Without a budget the key is still present, as null, so the document keeps the same set of
  // keys.
  document["budget"] = budget != nullptr ? budget_json(*budget) : json(nullptr);
  out << document_text(document);
}

void print_json_check(const build_snapshot& build, const budget_outcome& budget,
                      std::ostream& out) {
  json document;
  document["schema"] = kExportSchema;
  // A check has only one build, so it gets "new" and no "base", figures or sections.
  document["new"] = {{"document", build.document}, {"map", build.map}};
  document["budget"] = budget_json(budget);
  out << document_text(document);
}

}  // namespace morvek
