#include "mapfile/regex_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace morvek {
namespace {

TEST(RegexPatternTest, MatchesTheWholeLine) {
  const regex_pattern pattern("([a-z]+)=([0-9]+)(;.*)?");
  EXPECT_EQ("([a-z]+)=([0-9]+)(;.*)?", pattern.source());
  const struct {
    const char* line;
    bool matched;
  } cases[] = {
      {"size=10", true},    {"size=10;x", true}, {" size=10", false},
      {"size=10 ", false},  {"Size=10", false},  {"size=", false},
      {"size=10\r", false}, {"", false},
  };
  for (const auto& c : cases) {
    line_groups groups;
    EXPECT_EQ(c.matched, pattern.match(c.line, groups)) << c.line;
  }
}

TEST(RegexPatternTest, GroupsPointIntoTheLine) {
  const regex_pattern pattern("([a-z]+)=([0-9]*)(;.*)?");
  const std::string line = "size=";
  line_groups groups;
  ASSERT_TRUE(pattern.match(line, groups));
  EXPECT_EQ(line.data(), groups[0].data());
  EXPECT_EQ("size", groups[1]);
  // An empty group that took part has its place; one that did not take
  // part, or that the pattern does not have, has none.
  EXPECT_EQ(line.data() + 5, groups[2].data());
  EXPECT_TRUE(groups[2].empty());
  for (std::size_t i = 3; i < groups.size(); ++i) {
    EXPECT_EQ(nullptr, groups[i].data()) << "group " << i;
  }
  // No match leaves the groups as they were.
  EXPECT_FALSE(pattern.match("x", groups));
  EXPECT_EQ("size", groups[1]);
}

TEST(RegexPatternTest, ASourceTheLibraryRejectsMatchesNothing) {
  for (const char* source : {"(", "[a-", "a{2,1}"}) {
    const regex_pattern pattern(source);
    line_groups groups;
    EXPECT_FALSE(pattern.match("(", groups)) << source;
    EXPECT_FALSE(pattern.match("", groups)) << source;
  }
}

}  // namespace
}  // namespace morvek
