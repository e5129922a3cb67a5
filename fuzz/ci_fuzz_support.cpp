/*
 * Makes two fixed build snapshots and runs every printer of compare, check and the CI outputs over
 * them, or over a snapshot read from input. Each snapshot is built once in a function-local static
 * and returned by reference, so all inputs share the same objects. print_every_format chooses the
 * comparison or the check printer from which pointers it gets. It then writes the JUnit, GitHub,
 * GitLab and metrics outputs of the current build. Each output with a fixed syntax is checked at
 * text level: JSON must parse, the XML must be clean UTF-8, and the metrics must be UTF-8.
 */
#include "ci_fuzz_support.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ci/ci_output.h"
#include "ci/compare_output.h"
#include "ci/comparison.h"
#include "ci/output_openmetrics.h"
#include "ci/utf8_text.h"
#include "fuzz_support.h"

namespace morvek_fuzz {

namespace {

morvek::usage_figures usage(double total, double used) {
  morvek::usage_figures figures;
  figures.total = total;
  figures.used = used;
  // Percent of total, in double arithmetic. For 0x3000 of 0x10000 this gives 18.75; a total of 0
  // gives an infinite or NaN percent instead of a trap.
  figures.percent = used * 100 / total;
  return figures;
}

morvek::section_figures section(const char* name, const char* list,
                                std::int64_t area, double size) {
  morvek::section_figures figures;
  figures.name = name;
  figures.list = list;
  figures.area_index = area;
  figures.size = size;
  return figures;
}

void check_json(const std::string& text) {
  // A null callback and allow_exceptions set to false make a parse error return a discarded value
  // instead of throwing.
  check(!nlohmann::json::parse(text, nullptr, false).is_discarded(),
        "the JSON format is no JSON document");
}

// XML 1.0 takes UTF-8 text with no control character but tab, line feed
// and carriage return, which the report writes as references.
void check_xml_text(const std::string& text) {
  check(morvek::valid_utf8(text) == text, "the JUnit report is no UTF-8");
  for (const char c : text) {
    // The cast keeps the bytes of multi-byte UTF-8 sequences from counting as control characters,
    // since they are negative as a signed plain char. Line feed is the only byte below 0x20
    // allowed, as tab and carriage return must appear as references.
    check(c == '\n' || static_cast<unsigned char>(c) >= 0x20,
          "the JUnit report holds a control character");
  }
}

}  // namespace

const morvek::build_snapshot& base_build() {
  // Built once on first call: 0x3000 of 0x10000 RAM (18.75%), 0x20000 of 0x80000 ROM (25%), two
  // segments and three searches.
  static const morvek::build_snapshot build = [] {
    morvek::build_snapshot b;
    b.document = "base.json";
    b.type = "Orbo";
    b.map = "base.map";
    b.ram = usage(0x10000, 0x3000);
    b.rom = usage(0x80000, 0x20000);
    b.segments = {usage(0x40000, 0x18000), usage(0x40000, 0x8000)};
    b.searches = {{".text !.text. ", 0x10000, 50},
                  {"|.rodata |.const ", 0x8000, 25},
                  {"\xff\" |x ", 0, 0}};
    b.sections = {section(".text", "program", 0, 0x10000),
                  section(".bss", "memory", 0, 0x3000)};
    return b;
  }();
  return build;
}

const morvek::build_snapshot& new_build() {
  static const morvek::build_snapshot build = [] {
    morvek::build_snapshot b;
    b.document = "new.json";
    b.type = "Orbo";
    b.map = "new.map";
    b.ram = usage(0x10000, 0x2F00);
    // ROM grows from 0x20000 to 0x21000, which is 25.78125% of 0x80000; RAM shrinks to 0x2F00.
    b.rom = usage(0x80000, 0x21000);
    b.segments = {usage(0x40000, 0x19000)};
    // std::nan("") is a quiet NaN, so the printers meet a percentage that compares unequal to
    // itself.
    b.searches = {{".text !.text. ", 0x11000, std::nan("")}};
    b.sections = {section(".text", "program", 0, 0x11000),
                  section(".data", "memory", 0, 0x100)};
    return b;
  }();
  return build;
}

void print_every_format(const morvek::build_snapshot* base,
                        const morvek::build_snapshot& now,
                        const morvek::budget_outcome* budget) {
  const morvek::report_format formats[] = {morvek::report_format::text,
                                           morvek::report_format::markdown,
                                           morvek::report_format::json};
  for (const morvek::report_format format : formats) {
    std::ostringstream out;
    if (base == nullptr && budget != nullptr) {
      morvek::print_check(now, *budget, format, out);
    } else if (base != nullptr) {
      morvek::print_comparison(morvek::compare_builds(*base, now), budget,
                               format, out);
    }
    if (format == morvek::report_format::json) check_json(out.str());
  }

  // The CI printers take a budget by reference, so a default-constructed outcome with no results
  // is passed when the caller gives none.
  const morvek::budget_outcome no_budget;
  const morvek::budget_outcome& rules = budget != nullptr ? *budget : no_budget;
  std::ostringstream junit;
  morvek::print_ci_output(morvek::ci_format::junit, now, rules, junit);
  check_xml_text(junit.str());
  std::ostringstream github;
  morvek::print_ci_output(morvek::ci_format::github, now, rules, github);
  // The GitHub output is only printed; the GitLab Code Quality output must parse as JSON.
  std::ostringstream gitlab;
  morvek::print_ci_output(morvek::ci_format::gitlab, now, rules, gitlab);
  check_json(gitlab.str());
  for (const morvek::metrics_format format :
       {morvek::metrics_format::openmetrics,
        morvek::metrics_format::prometheus}) {
    std::ostringstream metrics;
    // The label value holds a quote, a backslash and a line feed, the three characters a label
    // value must escape in these text formats.
    morvek::print_metrics(now, {{"board", "a\"b\\c\n"}}, format, metrics);
    check(morvek::valid_utf8(metrics.str()) == metrics.str(),
          "the metrics are no UTF-8 text");
  }
}

}  // namespace morvek_fuzz
