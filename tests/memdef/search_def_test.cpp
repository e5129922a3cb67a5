/*
 * Checks search_def, which sorts a SEARCH line's terms into all-, any- and none-terms by a leading
 * '!' or '|'. It matches section names by substring, writes its terms back as text and accumulates
 * a byte total. joined puts each term in angle brackets so that empty terms show up in failure
 * messages.
 */
#include "memdef/search_def.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvek {
namespace {

using terms = std::vector<std::string>;

std::string joined(const terms& list) {
  std::string text;
  for (const std::string& term : list) text += "<" + term + ">";
  return text;
}

// Only the first marker character is stripped, so "||" is the any-term "|" and "!!" the none-term
// "!". An empty line gives an invalid search.
TEST(SearchDef, SortsTermsByTheirFirstCharacter) {
  const struct {
    terms line;
    terms all, any, none;
  } cases[] = {
      {{".text", "!debug", "|init"}, {".text"}, {"init"}, {"debug"}},
      {{"b", "|y", "!n", "a", "|x", "!m"}, {"b", "a"}, {"y", "x"}, {"n", "m"}},
      {{"!", "|"}, {}, {""}, {""}},
      {{"|!a", "!|b", "c|d!"}, {"c|d!"}, {"!a"}, {"|b"}},
      {{"||", "!!"}, {}, {"|"}, {"!"}},
  };
  for (const auto& c : cases) {
    const search_def search(c.line);
    EXPECT_EQ(search.all_terms, c.all) << joined(c.line);
    EXPECT_EQ(search.any_terms, c.any) << joined(c.line);
    EXPECT_EQ(search.none_terms, c.none) << joined(c.line);
    EXPECT_TRUE(search.valid) << joined(c.line);
    EXPECT_EQ(search.total, 0u) << joined(c.line);
  }
  EXPECT_FALSE(search_def(terms{}).valid);
}

// A name matches when it holds every all-term (if there are any) or at least one any-term, and
// holds no none-term. Terms are plain byte substrings, so the any-term "" matches every name, even
// "", while "box" fails on the none-term "x".
TEST(SearchDef, Matches) {
  const struct {
    terms line;
    const char* name;
    bool matched;
  } cases[] = {
      {{"a", "b"}, "xbxax", true},  // every all-term, in any order
      {{"a", "b"}, "xax", false},
      {{"|a", "|b"}, "b", true},  // one any-term is enough
      {{"|a", "|b"}, "c", false},
      {{"a", "|b"}, "a", true},  // all-found or any-found
      {{"a", "|b"}, "b", true},
      {{"a", "c", "|b"}, "a", false},
      {{"a", "!b"}, "a", true},
      {{"a", "!b"}, "ab", false},  // a none-term vetoes
      {{"|a", "!b", "!c"}, "ac", false},
      {{"!b"}, "a", false},             // none-terms alone never match
      {{"a", "!"}, "a", false},         // an empty none-term occurs everywhere
      {{"|", "!x"}, "anything", true},  // an empty any-term too
      {{"|", "!x"}, "", true},
      {{"|", "!x"}, "box", false},
      {{"Text"}, ".text", false},  // case-sensitive
      {{"abcdef"}, "abc", false},  // longer than the name
      {{"a"}, "", false},
      {{"\xA4"}, "\xC3\xA4", true},  // byte-wise
      {{".text"}, ".text", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(search_def(c.line).matches(c.name), c.matched)
        << joined(c.line) << " on '" << c.name << "'";
  }
}

TEST(SearchDef, TextListsAllThenAnyThenNoneTerms) {
  const struct {
    terms line;
    const char* text;
  } cases[] = {
      {{"a", "|b", "!c"}, "a |b !c "},
      {{"!c", "|b", "a"}, "a |b !c "},
      {{".text", "!debug", "|init", "|x", "data"},
       ".text data |init |x !debug "},
      {{"!", "|"}, "| ! "},
      {{}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(search_def(c.line).text(), c.text) << joined(c.line);
  }
}

// add sums only for a valid search and wraps modulo 2^32, so 0xFFFFFFFF + 2 leaves 1. A
// default-made search is invalid and refuses the amount.
TEST(SearchDef, AddCountsOnlyForAValidSearch) {
  search_def search(terms{"a"});
  EXPECT_TRUE(search.add(0xFFFFFFFFu));
  EXPECT_TRUE(search.add(2));
  EXPECT_EQ(search.total, 1u) << "wraps modulo 2^32";

  search_def empty;
  EXPECT_FALSE(empty.add(5));
  EXPECT_EQ(empty.total, 0u);
}

}  // namespace
}  // namespace morvek
