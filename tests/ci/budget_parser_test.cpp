/*
 * Checks parse_budget and read_budget, which turn budget text into budget_rule values. A rule is a
 * subject (ROM, RAM, SEGMENT n or SEARCH "text"), then max or growth, then a limit in bytes or
 * percent. A growth rule may add a window of builds and a branch. Each rule records its line and
 * text. A parse error gives a line number and what was expected there. read_budget also turns
 * unreadable files, and files with no rule, into distinct outcomes.
 */
#include "ci/budget_parser.h"

#include <gtest/gtest.h>

#include "test_util.h"

namespace morvek {
namespace {

using subject = budget_rule::subject;
using kind = budget_rule::kind;

// "LINE: expected ...", as the message of read_budget ends.
std::string shown(const budget_error& error) {
  return std::to_string(error.line) + ": expected " + error.expected;
}

// Limits may be decimal or hex bytes, up to 0xFFFFFFFF, or decimal percentages with a fraction.
// Blanks, tabs, a trailing "//" comment and a final "\r" are ignored. No blanks are needed around
// a quoted search.
TEST(ParseBudget, ReadsEveryRuleShape) {
  const struct {
    const char* line;
    subject what;
    std::size_t segment;
    const char* search;
    kind limit_kind;
    double limit;
    bool percent;
  } cases[] = {
      {"ROM max 90%", subject::rom, 0, "", kind::max, 90, true},
      {"RAM max 0x6000", subject::ram, 0, "", kind::max, 0x6000, false},
      {"RAM max 24576", subject::ram, 0, "", kind::max, 24576, false},
      {"SEGMENT 1 max 95%", subject::segment, 1, "", kind::max, 95, true},
      {"SEARCH \".text\" growth 2048", subject::search, 0, ".text",
       kind::growth, 2048, false},
      {"ROM growth 1%", subject::rom, 0, "", kind::growth, 1, true},
      {"  ROM\tmax 2.5%   // with a comment", subject::rom, 0, "", kind::max,
       2.5, true},
      // The search's text as the report prints it, final blank optional;
      // "//" inside the quotes is part of it.
      {"SEARCH \".text !.text. \" max 0xFFFFFFFF", subject::search, 0,
       ".text !.text.", kind::max, 4294967295.0, false},
      {"SEARCH \"a // b\" max 1%", subject::search, 0, "a // b", kind::max, 1,
       true},
      {"SEARCH\"x\"max 3\r", subject::search, 0, "x", kind::max, 3, false},
  };
  for (const auto& c : cases) {
    std::vector<budget_rule> rules;
    budget_error error;
    ASSERT_TRUE(parse_budget(c.line, rules, error)) << c.line << shown(error);
    ASSERT_EQ(rules.size(), 1u) << c.line;
    const budget_rule& rule = rules[0];
    EXPECT_EQ(rule.what, c.what) << c.line;
    EXPECT_EQ(rule.segment, c.segment) << c.line;
    EXPECT_EQ(rule.search, c.search) << c.line;
    EXPECT_EQ(rule.limit_kind, c.limit_kind) << c.line;
    EXPECT_EQ(rule.limit, c.limit) << c.line;
    EXPECT_EQ(rule.percent, c.percent) << c.line;
    EXPECT_EQ(rule.line, 1u) << c.line;
  }
}

// Without an "over" clause, the window is 0 and the branch empty. A branch may be bare or quoted,
// and the quotes are not kept.
TEST(ParseBudget, ReadsTheWindowOfRulesOverTheHistory) {
  const struct {
    const char* line;
    std::size_t window;
    const char* branch;
  } cases[] = {
      {"ROM growth 2%", 0, ""},
      {"ROM growth 2% over 20 builds of main", 20, "main"},
      {"RAM growth 0x100 over 1 builds", 1, ""},
      {"SEARCH \".text\" growth 1% over 5 builds of \"release/1.x\"", 5,
       "release/1.x"},
      {"ROM growth 2% over 9999999 builds of main // weekly", 9999999, "main"},
  };
  for (const auto& c : cases) {
    std::vector<budget_rule> rules;
    budget_error error;
    ASSERT_TRUE(parse_budget(c.line, rules, error)) << c.line << shown(error);
    EXPECT_EQ(rules[0].window, c.window) << c.line;
    EXPECT_EQ(rules[0].branch, c.branch) << c.line;
    EXPECT_EQ(rules[0].limit_kind, kind::growth) << c.line;
  }
}

// Keywords are case sensitive. Most messages quote the token just read, such as 'ROM' or '90%'. A
// bytes limit must be a whole number that fits in 32 bits, and a percentage must be decimal. An
// "over" clause is refused after a max rule.
TEST(ParseBudget, NamesTheLineAndWhatWasExpected) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"rom max 1",
       "1: expected RAM, ROM, SEGMENT or SEARCH at the start of "
       "the rule"},
      {"FLASH max 1",
       "1: expected RAM, ROM, SEGMENT or SEARCH at the start "
       "of the rule"},
      {"ROM at most 90%", "1: expected max or growth after 'ROM'"},
      {"SEGMENT 1 below 2", "1: expected max or growth after '1'"},
      {"SEGMENT max 90%",
       "1: expected a segment number (0, 1, ...) after "
       "SEGMENT"},
      {"SEGMENT -1 max 90%",
       "1: expected a segment number (0, 1, ...) after "
       "SEGMENT"},
      {"SEARCH .text max 1",
       "1: expected a search text in double quotes "
       "after SEARCH"},
      {"SEARCH \".text max 1",
       "1: expected a closing '\"' after the search "
       "text"},
      {"ROM max",
       "1: expected a limit after 'max': bytes such as 2048 or "
       "0x800, or a percentage such as 90%"},
      {"ROM max -5",
       "1: expected a limit after 'max': bytes such as 2048 or "
       "0x800, or a percentage such as 90%"},
      {"ROM max 1.5",
       "1: expected a limit after 'max': bytes such as 2048 or "
       "0x800, or a percentage such as 90%"},
      {"ROM max 0x",
       "1: expected a limit after 'max': bytes such as 2048 or "
       "0x800, or a percentage such as 90%"},
      {"ROM max 0x100000000",
       "1: expected a limit after 'max': bytes such as "
       "2048 or 0x800, or a percentage such as 90%"},
      {"ROM growth 1.2.3%",
       "1: expected a limit after 'growth': bytes such "
       "as 2048 or 0x800, or a percentage such as 90%"},
      {"ROM max 0x10%",
       "1: expected a limit after 'max': bytes such as 2048 "
       "or 0x800, or a percentage such as 90%"},
      {"ROM max 90% now", "1: expected the end of the rule after '90%'"},
      {"ROM max 2% over 20 builds",
       "1: expected the end of the rule after '2%'"},
      {"ROM growth 2% over builds",
       "1: expected a number of builds (1 or more) after 'over'"},
      {"ROM growth 2% over 0 builds",
       "1: expected a number of builds (1 or more) after 'over'"},
      {"ROM growth 2% over 20",
       "1: expected 'builds' after the number of builds"},
      {"ROM growth 2% over 20 builds on main",
       "1: expected 'of' and a branch, or the end of the rule, after 'builds'"},
      {"ROM growth 2% over 20 builds of",
       "1: expected 'of' and a branch, or the end of the rule, after 'builds'"},
      {"ROM growth 2% over 20 builds of main now",
       "1: expected the end of the rule after the branch"},
  };
  for (const auto& c : cases) {
    std::vector<budget_rule> rules;
    budget_error error;
    EXPECT_FALSE(parse_budget(c.line, rules, error)) << c.line;
    EXPECT_EQ(shown(error), c.message) << c.line;
  }
}

// Comment and blank lines still count toward line numbers. Rules read before the bad line stay in
// rules, and text keeps neither the "\r" nor the newline.
TEST(ParseBudget, CountsCommentAndBlankLines) {
  std::vector<budget_rule> rules;
  budget_error error;
  EXPECT_FALSE(parse_budget("// limits\r\n\r\nROM max 90%\r\nRAM upto 1\r\n",
                            rules, error));
  EXPECT_EQ(shown(error), "4: expected max or growth after 'RAM'");
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].line, 3u);
  EXPECT_EQ(rules[0].text, "ROM max 90%");
}

// A budget that cannot be a budget must not pass: a file that cannot be
// read (a directory included, where Linux opens it and reads nothing) stops
// the run as an unusable input, a file without a rule as a malformed one.
TEST(ReadBudget, RejectsEveryFileThatIsNoBudget) {
  const morvek_test::scoped_file good("ROM max 90%\n");
  const morvek_test::scoped_file malformed("ROM max 90%\nROM\n");
  const morvek_test::scoped_file empty("");
  const morvek_test::scoped_file blank_lines("\n  \r\n\t\n");
  const morvek_test::scoped_file comments(
      "// release budget\n\n  // none yet\n");
  const std::string dir = morvek_test::temp_dir();
  const std::string missing = dir + "/no_such_budget.txt";
  // A file name used as a folder: unreadable for root too.
  const std::string under_a_file = good.path() + "/budget.txt";
  // The shared middle of both messages for files with no rule. The ending tells an empty or
  // blank-only file from one holding only comments.
  const std::string no_rule =
      ": expected at least one rule such as 'ROM max 90%'; ";
  const struct {
    std::string path;
    budget_read outcome;
    std::string message;
  } cases[] = {
      {good.path(), budget_read::ok, ""},
      {missing, budget_read::unreadable,
       "cannot read the budget file '" + missing + "'"},
      {dir, budget_read::unreadable,
       "cannot read the budget file '" + dir + "'"},
      {under_a_file, budget_read::unreadable,
       "cannot read the budget file '" + under_a_file + "'"},
      {malformed.path(), budget_read::malformed,
       malformed.path() + ":2: expected max or growth after 'ROM'"},
      {empty.path(), budget_read::malformed,
       empty.path() + no_rule + "the file is empty"},
      {blank_lines.path(), budget_read::malformed,
       blank_lines.path() + no_rule + "the file is empty"},
      {comments.path(), budget_read::malformed,
       comments.path() + no_rule +
           "the file holds only comments and blank lines"},
  };
  // A file that cannot be read gives a message naming only the path. A malformed file gives the
  // path, then ":line", then the parse error, or the no-rule text. An ok read leaves the message
  // empty.
  for (const auto& c : cases) {
    std::vector<budget_rule> rules;
    std::string message;
    EXPECT_EQ(read_budget(c.path, rules, message), c.outcome) << c.path;
    EXPECT_EQ(message, c.message) << c.path;
  }
}

}  // namespace
}  // namespace morvek
