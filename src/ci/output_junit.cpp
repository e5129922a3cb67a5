/*
 * Writes a budget outcome as JUnit XML and provides xml_escaped for all text in it. print_junit
 * computes the counts once with count_rules and count_attributes and puts the same attributes on
 * testsuites and its single testsuite. It then lists the build's document and map as properties
 * and calls print_testcase for each rule result in order. xml_escaped first passes text through
 * xml_characters, which repairs UTF-8 and replaces the two excluded characters, and then replaces
 * markup and control characters.
 */
#include "ci/output_junit.h"

#include <cstddef>

#include "ci/compare_output_parts.h"
#include "ci/utf8_text.h"

namespace morvek {

namespace {

// U+FFFE and U+FFFF are no XML characters either.
std::string xml_characters(const std::string& text) {
  std::string result = valid_utf8(text);
  // Scans each three-byte sequence starting with these two bytes. When the third byte marks one of
  // the excluded characters, rewriting it in place keeps the string's length and leaves a valid
  // character, so the search can go on from the next byte.
  for (std::size_t at = result.find("\xEF\xBF"); at != std::string::npos;
       at = result.find("\xEF\xBF", at + 1)) {
    if (at + 2 < result.size() &&
        (result[at + 2] == '\xBE' || result[at + 2] == '\xBF')) {
      result[at + 2] = '\xBD';
    }
  }
  return result;
}

}  // namespace

std::string xml_escaped(const std::string& text) {
  std::string result;
  for (const char c : xml_characters(text)) {
    switch (c) {
      case '&':
        result += "&amp;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '"':
        result += "&quot;";
        break;
      case '\'':
        result += "&apos;";
        break;
      // Tab, line feed and carriage return become character references so they survive in
      // attribute values, where an XML parser would otherwise normalize them to spaces.
      case '\t':
        result += "&#9;";
        break;
      case '\n':
        result += "&#10;";
        break;
      case '\r':
        result += "&#13;";
        break;
      default:
        // XML 1.0 has no other character below 0x20, not even as a
        // reference.
        result += static_cast<unsigned char>(c) < 0x20
                      ? printable(std::string(1, c))
                      : std::string(1, c);
    }
  }
  return result;
}

namespace {

struct rule_counts {
  std::size_t tests = 0;
  std::size_t failures = 0;
  std::size_t skipped = 0;
};

rule_counts count_rules(const budget_outcome& budget) {
  rule_counts counts;
  // Every result counts as a test; broken ones add a failure and skipped ones a skip, so ok
  // results show only in tests.
  counts.tests = budget.results.size();
  for (const rule_result& result : budget.results) {
    if (result.outcome == rule_result::status::broken) ++counts.failures;
    if (result.outcome == rule_result::status::skipped) ++counts.skipped;
  }
  return counts;
}

std::string count_attributes(const rule_counts& counts) {
  return " tests=\"" + std::to_string(counts.tests) + "\" failures=\"" +
         std::to_string(counts.failures) + "\" errors=\"0\" skipped=\"" +
         std::to_string(counts.skipped) + "\"";
}

void print_testcase(const build_snapshot& build, const budget_outcome& budget,
                    const rule_result& result, std::ostream& out) {
  const budget_rule& rule = result.rule;
  const std::string figures = rule_value_text(result);
  out << "    <testcase classname=\"morvek-ci.budget\" name=\""
      << xml_escaped(rule.text) << "\" file=\"" << xml_escaped(budget.file)
      << "\" line=\"" << std::to_string(rule.line) << "\">\n";
  switch (result.outcome) {
    case rule_result::status::broken:
      // The message attribute carries only the figures. The element body adds the rule text and
      // where it came from: budget file and line, build document and map.
      out << "      <failure message=\"" << xml_escaped(figures)
          << "\" type=\"memory-budget\">"
          << xml_escaped(rule.text + ": " + figures + "\nbudget " +
                         budget.file + ", line " + std::to_string(rule.line) +
                         "; build " + build.document + ", map " + build.map)
          << "</failure>\n";
      break;
    case rule_result::status::skipped:
      out << "      <skipped message=\"" << xml_escaped(result.note)
          << "\"/>\n";
      break;
    case rule_result::status::ok:
      out << "      <system-out>" << xml_escaped(figures) << "</system-out>\n";
      break;
  }
  out << "    </testcase>\n";
}

}  // namespace

void print_junit(const build_snapshot& build, const budget_outcome& budget,
                 std::ostream& out) {
  const std::string counts = count_attributes(count_rules(budget));
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out << "<testsuites name=\"morvek-ci budget\"" << counts << ">\n";
  out << "  <testsuite name=\"" << xml_escaped(budget.file) << "\"" << counts
      << ">\n";
  out << "    <properties>\n";
  out << "      <property name=\"document\" value=\""
      << xml_escaped(build.document) << "\"/>\n";
  out << "      <property name=\"map\" value=\"" << xml_escaped(build.map)
      << "\"/>\n";
  out << "    </properties>\n";
  for (const rule_result& result : budget.results) {
    print_testcase(build, budget, result, out);
  }
  out << "  </testsuite>\n";
  out << "</testsuites>\n";
}

}  // namespace morvek
