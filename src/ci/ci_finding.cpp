/*
 * Turns broken budget rules, a build snapshot's audit figures and lint findings into uniform
 * `ci_finding` records. Each record carries a check id, title, message, file, optional line and an
 * identity text. `budget_findings` emits one finding per broken rule. `audit_findings` emits the
 * over-capacity and overlap findings against the memory definition file, then findings for
 * sections dropped for two of the reasons, against the map file. `lint_ci_findings` maps each lint
 * finding's severity and copies its place and text.
 */
#include "ci/ci_finding.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "ci/compare_output_parts.h"

namespace morvek {

std::vector<ci_finding> budget_findings(const budget_outcome& budget) {
  std::vector<ci_finding> findings;
  for (const rule_result& result : budget.results) {
    if (result.outcome != rule_result::status::broken) continue;
    ci_finding finding;
    finding.check = "memory-budget";
    finding.title = "Memory budget broken";
    finding.message = result.rule.text + ": " + rule_value_text(result);
    finding.file = budget.file;
    finding.line = result.rule.line;
    // The identity is the rule as written, so two rules written alike share it.
    finding.identity = result.rule.text;
    findings.push_back(std::move(finding));
  }
  return findings;
}

namespace {

// An address of the audit, which may lie beyond 32 bits where an entry runs
// past 0xFFFFFFFF: "0x0000F000".
std::string address_text(double address) {
  // NaN, negative values and values from 2^64 up cannot convert to `uint64_t`, so they fall back
  // to `bytes_text`.
  if (!(address >= 0 && address < 18446744073709551616.0)) {
    return bytes_text(address);
  }
  char text[32];
  // Uppercase hex, zero-padded to at least 8 digits: 61440 gives "0x0000F000", and addresses past
  // 32 bits get more digits.
  std::snprintf(text, sizeof text, "0x%08" PRIX64,
                static_cast<std::uint64_t>(address));
  return text;
}

// "PROGRAM 0 and MEMORY 1", "PROGRAM 0, MEMORY 1 and 3 more entries".
std::string entries_text(const std::vector<std::string>& entries) {
  std::string text;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // For example, {"A", "B", "C"} gives "A, B and C", a single entry is returned as is, and an
    // empty list gives empty text.
    if (i > 0) text += i + 1 == entries.size() ? " and " : ", ";
    text += entries[i];
  }
  return text;
}

ci_finding overuse_finding(const overuse_figures& over,
                           const std::string& definition) {
  ci_finding finding;
  finding.check = "memory-over-capacity";
  finding.title = over.what + " used beyond its size";
  finding.message = over.what + ": " + bytes_text(over.used) +
                    " bytes used of " + bytes_text(over.total) + ", " +
                    bytes_text(over.excess) + " beyond its size";
  finding.file = definition;
  finding.identity = over.what;
  return finding;
}

ci_finding overlap_finding(const overlap_figures& overlap,
                           const std::string& definition) {
  std::vector<std::string> names = overlap.entries;
  // `entries` may list fewer than `entry_count`; with 5 entries and 2 names the message reads "A,
  // B and 3 more entries".
  if (overlap.entry_count > names.size()) {
    names.push_back(std::to_string(overlap.entry_count - names.size()) +
                    " more entries");
  }
  const std::string entries = entries_text(names);
  ci_finding finding;
  finding.severity = ci_finding::level::warning;
  finding.check = "overlapping-entries";
  finding.title = "Memory entries overlap";
  finding.message = entries + " share addresses from " +
                    address_text(overlap.start) + " to " +
                    address_text(overlap.end) + " (end excluded)";
  finding.file = definition;
  // The identity is the joined entry list, including any "N more entries" tail.
  finding.identity = entries;
  return finding;
}

std::string size_text(const dropped_figures& section) {
  return bytes_text(section.size) + (section.bits ? " bits" : " bytes");
}

}  // namespace

std::vector<ci_finding> audit_findings(const build_snapshot& build) {
  const audit_figures& audit = build.audit;
  std::vector<ci_finding> findings;
  // Findings come in a fixed order: over-capacity, then overlaps, then dropped sections.
  for (const overuse_figures& over : audit.overuse) {
    findings.push_back(overuse_finding(over, audit.memory_definition));
  }
  for (const overlap_figures& overlap : audit.overlaps) {
    findings.push_back(overlap_finding(overlap, audit.memory_definition));
  }
  for (const dropped_figures& section : audit.dropped) {
    std::string why;
    // Only these two reasons yield findings; every other drop reason is passed over by the
    // `continue` below.
    if (section.reason == "outside_entries") {
      why = "lies outside the entries of the memory definition";
    } else if (section.reason == "no_attribute_line") {
      why = "is the map's last line, without its attribute line";
    } else {
      continue;
    }
    ci_finding finding;
    finding.severity = ci_finding::level::warning;
    finding.check = "section-left-out";
    finding.title = "Section left out of the report";
    // Only the message passes the name through `printable`; the identity keeps the raw name.
    finding.message = "'" + printable(section.name) + "' (" +
                      size_text(section) + " at " +
                      address_text(section.address) + ") " + why +
                      ": the report does not count it";
    // Dropped-section findings point at the map file, unlike the ones above, which point at the
    // memory definition.
    finding.file = build.map;
    finding.identity = section.name;
    findings.push_back(std::move(finding));
  }
  return findings;
}

std::vector<ci_finding> lint_ci_findings(
    const std::vector<lint_finding>& findings) {
  std::vector<ci_finding> result;
  for (const lint_finding& finding : findings) {
    ci_finding found;
    switch (finding.level) {
      case severity::error:
        found.severity = ci_finding::level::error;
        break;
      case severity::warning:
        found.severity = ci_finding::level::warning;
        break;
      case severity::note:
        found.severity = ci_finding::level::note;
        break;
    }
    found.check = finding.kind;
    found.title = finding.kind;
    found.message = finding.message;
    // The hint follows after "; " only when it is not empty.
    if (!finding.hint.empty()) found.message += "; " + finding.hint;
    found.file = finding.file;
    found.line = finding.line;
    found.column = finding.column;
    // The identity is the lint message without the hint, because it reads `finding.message`, not
    // the extended `found.message`.
    found.identity = finding.message;
    result.push_back(std::move(found));
  }
  return result;
}

}  // namespace morvek
