/*
 * Tests print_gitlab_code_quality, which writes the findings as one JSON array of code quality
 * issues, and the fnv1a_64 hash it declares. The report helper parses the printed text back as
 * JSON. The rule helper builds a memory-budget finding whose identity is given apart from its
 * message and line.
 */
#include "ci/output_gitlab.h"

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

namespace morvek {
namespace {

using json = nlohmann::json;

json report(const std::vector<ci_finding>& findings) {
  std::ostringstream out;
  print_gitlab_code_quality(findings, out);
  return json::parse(out.str());
}

ci_finding rule(const char* identity, const char* message, std::size_t line) {
  ci_finding finding;
  finding.check = "memory-budget";
  finding.message = message;
  finding.file = "budget.txt";
  finding.line = line;
  finding.identity = identity;
  return finding;
}

// Pins fnv1a_64 to fixed results for three inputs, so any change to its output fails here.
TEST(Fnv1a64, KnownValues) {
  EXPECT_EQ(fnv1a_64(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(fnv1a_64("a"), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(fnv1a_64("foobar"), 0x85944171f73967e8ULL);
}

TEST(GitlabCodeQuality, IssuesWithTheFieldsGitlabReads) {
  ci_finding note = rule("whole file", "a note", 0);
  note.severity = ci_finding::level::note;
  const json issues =
      report({rule("RAM max 0x100", "RAM max 0x100: 384 > 256", 3), note});
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0]["description"], "RAM max 0x100: 384 > 256");
  EXPECT_EQ(issues[0]["check_name"], "memory-budget");
  // A finding left at its default level gives major, and a note gives info.
  EXPECT_EQ(issues[0]["severity"], "major");
  EXPECT_EQ(issues[0]["location"]["path"], "budget.txt");
  EXPECT_EQ(issues[0]["location"]["lines"]["begin"], 3);
  EXPECT_EQ(issues[0]["fingerprint"].get<std::string>().size(), 16u);
  EXPECT_EQ(issues[1]["severity"], "info");
  // A finding about the whole file stands at its first line.
  EXPECT_EQ(issues[1]["location"]["lines"]["begin"], 1);
}

TEST(GitlabCodeQuality, FingerprintFollowsTheFindingNotItsFigures) {
  const json before = report({rule("RAM max 0x100", "... 384 > 256", 3)});
  const json after = report({rule("RAM max 0x100", "... 512 > 256", 9)});
  EXPECT_EQ(before[0]["fingerprint"], after[0]["fingerprint"]);

  const json others = report({rule("RAM max 0x100", "... 384 > 256", 3),
                              rule("RAM max 0x100", "... 384 > 256", 4),
                              rule("ROM max 0x100", "... 384 > 256", 5)});
  // others[0] matches before, so the findings that follow in a report do not change an earlier
  // one's fingerprint.
  EXPECT_EQ(others[0]["fingerprint"], before[0]["fingerprint"]);
  // A second finding with the same identity still gets a fingerprint of its own, as does one with
  // another identity.
  EXPECT_NE(others[1]["fingerprint"], others[0]["fingerprint"]);
  EXPECT_NE(others[2]["fingerprint"], others[0]["fingerprint"]);
  EXPECT_NE(others[2]["fingerprint"], others[1]["fingerprint"]);
}

TEST(GitlabCodeQuality, NoFindingIsAnEmptyArray) {
  std::ostringstream out;
  print_gitlab_code_quality({}, out);
  // With no findings the output is still a JSON array, followed by a line feed.
  EXPECT_EQ(out.str(), "[]\n");
}

}  // namespace
}  // namespace morvek
