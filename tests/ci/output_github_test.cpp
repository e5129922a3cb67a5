/*
 * Tests print_github_commands, which writes one workflow command line for each finding: the level,
 * then the file, line, col and title properties, then "::" and the message. The commands helper
 * prints a single finding and returns the text.
 */
#include "ci/output_github.h"

#include <gtest/gtest.h>

#include <sstream>

namespace morvek {
namespace {

std::string commands(const ci_finding& finding) {
  std::ostringstream out;
  print_github_commands({finding}, out);
  return out.str();
}

TEST(GithubCommands, EscapePropertiesAndMessageAsTheRunnerReadsThem) {
  ci_finding finding;
  finding.title = "50% over: RAM, ROM";
  finding.message = "100%: a, b\r\nnext line::x";
  finding.file = "dir,1/b:c%.txt";
  finding.line = 7;
  // Property values have %, CR, LF, ':' and ',' percent-encoded, while the message encodes only %,
  // CR and LF, so its ':' and ',' and even "::" stay as written.
  EXPECT_EQ(commands(finding),
            "::error file=dir%2C1/b%3Ac%25.txt,line=7,title=50%25 over%3A "
            "RAM%2C ROM::100%25: a, b%0D%0Anext line::x\n");
}

TEST(GithubCommands, LevelAndPlaceAsTheFindingHasThem) {
  ci_finding finding;
  finding.title = "t";
  finding.message = "m";
  const struct {
    ci_finding::level severity;
    const char* file;
    std::size_t line;
    std::size_t column;
    const char* expected;
  } cases[] = {
      {ci_finding::level::error, "", 0, 0, "::error title=t::m\n"},
      {ci_finding::level::warning, "a.map", 0, 4,
       "::warning file=a.map,title=t::m\n"},
      {ci_finding::level::note, "a.map", 3, 0,
       "::notice file=a.map,line=3,title=t::m\n"},
      {ci_finding::level::note, "a.def", 3, 7,
       "::notice file=a.def,line=3,col=7,title=t::m\n"},
      {ci_finding::level::error, "", 3, 7, "::error title=t::m\n"},
  };
  // A zero line or column leaves that property out, col appears only together with a line, and
  // without a file neither line nor col is written; the note level is written as notice.
  for (const auto& c : cases) {
    finding.severity = c.severity;
    finding.file = c.file;
    finding.line = c.line;
    finding.column = c.column;
    EXPECT_EQ(commands(finding), c.expected) << c.expected;
  }
}

}  // namespace
}  // namespace morvek
