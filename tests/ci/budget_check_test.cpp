/*
 * Checks that check_budget judges parsed budget rules against a build's figures: RAM, ROM,
 * numbered segments and named searches. Rules either cap a figure or cap its growth from a base
 * build. Limits are in bytes or percent. Each rule gives one result with an outcome, the value
 * compared and a note. The note explains rules broken for want of a figure, and growth rules
 * skipped when there is no base.
 */
#include "ci/budget_check.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morvek {
namespace {

// RAM is fixed at 0x800 of 0x1000, or 50%. ROM and segment 0 take their percent from their totals.
// Segment 1 has a total of 0 and a NaN percent. The search's percent is taken against rom_used,
// and its name ends in a blank.
build_snapshot build(double rom_used, double segment0_used,
                     double search_total) {
  build_snapshot snapshot;
  snapshot.ram = {0x1000, 0x800, 50};
  snapshot.rom = {0x2000, rom_used, rom_used * 100 / 0x2000};
  snapshot.segments.push_back(
      {0x1000, segment0_used, segment0_used * 100 / 0x1000});
  snapshot.segments.push_back({0, 0, std::nan("")});
  snapshot.searches.push_back(
      {".text ", search_total, search_total * 100 / rom_used});
  return snapshot;
}

TEST(CheckBudget, HoldsEachRuleKindAgainstItsFigure) {
  // The ROM figures give 0x1100 * 100 / 0x2000 = 53.125% and a growth of 0x100, which is 6.25% of
  // 0x1000. The search grows from 0x400 to 0x500, or 25%, and reaches 0x500 * 100 / 0x1100, about
  // 29.4%.
  const build_snapshot base = build(0x1000, 0x800, 0x400);
  const build_snapshot now = build(0x1100, 0x900, 0x500);
  const struct {
    const char* rule;
    rule_result::status outcome;
    double value;
  } cases[] = {
      {"ROM max 0x1100", rule_result::status::ok, 0x1100},
      {"ROM max 0x10FF", rule_result::status::broken, 0x1100},
      {"ROM max 53.125%", rule_result::status::ok, 53.125},
      {"ROM max 53%", rule_result::status::broken, 53.125},
      {"RAM max 2048", rule_result::status::ok, 2048},
      {"RAM max 49.9%", rule_result::status::broken, 50},
      {"SEGMENT 0 max 56.25%", rule_result::status::ok, 56.25},
      {"SEGMENT 0 max 0x8FF", rule_result::status::broken, 0x900},
      {"SEARCH \".text\" max 0x500", rule_result::status::ok, 0x500},
      {"SEARCH \".text \" max 29%", rule_result::status::broken,
       0x500 * 100.0 / 0x1100},
      {"ROM growth 0x100", rule_result::status::ok, 0x100},
      {"ROM growth 255", rule_result::status::broken, 0x100},
      {"ROM growth 6.25%", rule_result::status::ok, 6.25},
      {"ROM growth 6%", rule_result::status::broken, 6.25},
      {"SEGMENT 0 growth 0x100", rule_result::status::ok, 0x100},
      {"SEARCH \".text\" growth 24%", rule_result::status::broken, 25},
      {"RAM growth 0", rule_result::status::ok, 0},
  };
  for (const auto& c : cases) {
    std::vector<budget_rule> rules;
    budget_error error;
    ASSERT_TRUE(parse_budget(c.rule, rules, error)) << c.rule;
    const std::vector<rule_result> results = check_budget(rules, &base, now);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, c.outcome) << c.rule;
    EXPECT_DOUBLE_EQ(results[0].value, c.value) << c.rule;
    EXPECT_EQ(results[0].note, "") << c.rule;
  }
}

// The base is all zeros, so any growth rule for ROM, segment 0 or the search divides by zero.
TEST(CheckBudget, BreaksRulesWhoseFigureIsMissing) {
  const build_snapshot base = build(0, 0, 0);
  build_snapshot now = build(0x100, 0x100, 0x100);
  now.searches.push_back({"new ", 0x10, 1});
  const struct {
    const char* rule;
    rule_result::status outcome;
    const char* note;
  } cases[] = {
      {"SEGMENT 2 max 1%", rule_result::status::broken,
       "no segment 2 in the new build"},
      {"SEARCH \"gone\" max 1", rule_result::status::broken,
       "no search \"gone\" in the new build"},
      // Segment 1 has a total of 0: its percent is not a number.
      {"SEGMENT 1 max 100%", rule_result::status::broken, "the total is 0"},
      // Growing from nothing is infinite growth; staying at 0 is none.
      {"ROM growth 1000%", rule_result::status::broken, ""},
      {"SEGMENT 1 growth 0%", rule_result::status::ok, ""},
      // A search only the new build has grows from 0.
      {"SEARCH \"new\" growth 0x10", rule_result::status::ok, ""},
  };
  for (const auto& c : cases) {
    std::vector<budget_rule> rules;
    budget_error error;
    ASSERT_TRUE(parse_budget(c.rule, rules, error)) << c.rule;
    // Each case uses only results[0], since every case parses a single rule.
    const std::vector<rule_result> results = check_budget(rules, &base, now);
    EXPECT_EQ(results[0].outcome, c.outcome) << c.rule;
    EXPECT_EQ(results[0].note, c.note) << c.rule;
  }
}

// Without a base build, growth rules are skipped and max rules are still judged. ROM 2 exceeds 1,
// and RAM 50% exceeds 1%.
TEST(CheckBudget, SkipsGrowthRulesWithoutABaseBuild) {
  std::vector<budget_rule> rules;
  budget_error error;
  ASSERT_TRUE(
      parse_budget("ROM growth 1%\nROM max 1\nRAM max 1%\n", rules, error));
  const std::vector<rule_result> results =
      check_budget(rules, nullptr, build(2, 2, 2));
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].outcome, rule_result::status::skipped);
  EXPECT_EQ(results[0].note, "growth needs a base build");
  EXPECT_EQ(results[1].outcome, rule_result::status::broken);
  EXPECT_EQ(results[2].outcome, rule_result::status::broken);
  // Skipped results do not count as broken.
  EXPECT_EQ(broken_rules(results), 2u);
}

}  // namespace
}  // namespace morvek
