/*
 * Checks how CI findings are built from three sources: broken budget rules, memory audit figures
 * and lint findings. Each finding carries a level, a check name, a file, a line, a column where
 * given, and a message. The budget and audit findings take their file from the budget, the
 * definition or the map.
 */
#include "ci/ci_finding.h"

#include <gtest/gtest.h>

namespace morvek {
namespace {

TEST(BudgetFindings, OneErrorPerBrokenRuleAtItsLine) {
  std::vector<budget_rule> rules;
  budget_error error;
  ASSERT_TRUE(parse_budget("ROM max 0x100\n\nRAM max 0x100\nROM growth 0\n",
                           rules, error))
      << error.expected;
  build_snapshot now;
  now.rom = {0x1000, 0x80, 3.125};
  now.ram = {0x1000, 0x180, 9.375};
  budget_outcome budget;
  budget.file = "budget.txt";
  budget.results = check_budget(rules, nullptr, now);  // growth: skipped

  const std::vector<ci_finding> findings = budget_findings(budget);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].severity, ci_finding::level::error);
  EXPECT_EQ(findings[0].check, "memory-budget");
  EXPECT_EQ(findings[0].file, "budget.txt");
  EXPECT_EQ(findings[0].line, 3u);
  EXPECT_EQ(findings[0].message, "RAM max 0x100: 384 > 256");
  // The identity is the rule's text, and the message adds the value and the limit in decimal.
  EXPECT_EQ(findings[0].identity, "RAM max 0x100");
}

// Overuse gives an error on the memory definition. Only the outside_entries and no_attribute_line
// drops give warnings on the map. The name_rule, zero_size and name_list drops give none.
TEST(AuditFindings, OveruseOverlapsAndSectionsTheReportLeavesOut) {
  build_snapshot build;
  build.map = "app.map";
  audit_figures& audit = build.audit;
  audit.memory_definition = "app.def";
  audit.overuse = {{"Segment 1", 300, 256, 44}};
  audit.overlaps = {{0x1000, 0x100000000, 5, {"PROGRAM 0", "MEMORY 1"}}};
  audit.dropped = {{"flags", 0x20, 19, true, "outside_entries"},
                   {".debug_info", 0, 100, false, "name_rule"},
                   {"main", 0x40, 0, false, "zero_size"},
                   {".tail\n", 0x80, 8, false, "no_attribute_line"},
                   {".comment", 0, 57, false, "name_list"}};

  const std::vector<ci_finding> findings = audit_findings(build);
  const struct {
    ci_finding::level severity;
    const char* file;
    const char* message;
  } expected[] = {
      {ci_finding::level::error, "app.def",
       "Segment 1: 300 bytes used of 256, 44 beyond its size"},
      {ci_finding::level::warning, "app.def",
       "PROGRAM 0, MEMORY 1 and 3 more entries share addresses from "
       "0x00001000 to 0x100000000 (end excluded)"},
      {ci_finding::level::warning, "app.map",
       "'flags' (19 bits at 0x00000020) lies outside the entries of the "
       "memory definition: the report does not count it"},
      {ci_finding::level::warning, "app.map",
       "'.tail\\n' (8 bytes at 0x00000080) is the map's last line, without "
       "its attribute line: the report does not count it"},
  };
  ASSERT_EQ(findings.size(), std::size(expected));
  for (std::size_t i = 0; i < findings.size(); ++i) {
    EXPECT_EQ(findings[i].severity, expected[i].severity) << i;
    EXPECT_EQ(findings[i].file, expected[i].file) << i;
    EXPECT_EQ(findings[i].line, 0u) << i;
    EXPECT_EQ(findings[i].message, expected[i].message) << i;
  }
}

// Lint findings keep their file, line, column, level and check. A non-empty hint is added after
// the message with "; ", and an empty one adds nothing.
TEST(LintCiFindings, KeepPlaceAndLevelAndPutTheHintAfterTheMessage) {
  const std::vector<ci_finding> findings =
      lint_ci_findings({{"a.def", 2, 5, severity::note, "unmatched-bytes",
                         "1 byte counts for no search", "add a search"},
                        {"a.map", 9, 1, severity::warning, "name-list",
                         "'.x' is not in the list", ""}});
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].severity, ci_finding::level::note);
  EXPECT_EQ(findings[0].check, "unmatched-bytes");
  EXPECT_EQ(findings[0].file, "a.def");
  EXPECT_EQ(findings[0].line, 2u);
  EXPECT_EQ(findings[0].column, 5u);
  EXPECT_EQ(findings[0].message, "1 byte counts for no search; add a search");
  EXPECT_EQ(findings[1].severity, ci_finding::level::warning);
  EXPECT_EQ(findings[1].message, "'.x' is not in the list");
}

}  // namespace
}  // namespace morvek
