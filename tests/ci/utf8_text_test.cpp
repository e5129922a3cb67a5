/*
 * Checks that valid_utf8 returns well-formed UTF-8 unchanged. In a malformed sequence of n bytes,
 * whether cut short, overlong, a surrogate or out of range, each byte becomes one replacement
 * sequence, so n replacements appear.
 */
#include "ci/utf8_text.h"

#include <gtest/gtest.h>

namespace morvek {
namespace {

TEST(ValidUtf8, KeepsWellFormedTextAndReplacesEachBadByte) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"plain .text", "plain .text"},
      {"\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80"},  // 2, 3 and 4 bytes
      {"a\x80z", "a\xEF\xBF\xBDz"},                // stray continuation
      {"a\xE2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD"},  // cut at the end
      {"\xE2\x82z", "\xEF\xBF\xBD\xEF\xBF\xBDz"},  // cut by a letter
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},    // overlong '/'
      {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xF4\x90\x80\x80",  // beyond U+10FFFF
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF itself
      {"\xFF", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    // The input is streamed into the message so that a failure names its case.
    EXPECT_EQ(valid_utf8(c.text), c.expected) << c.text;
  }
  // The string is built with an explicit length because a plain literal would end at the NUL; the
  // NUL byte must pass through together with the text after it.
  EXPECT_EQ(valid_utf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace morvek
