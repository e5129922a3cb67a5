#include "ci/output_junit.h"

#include <gtest/gtest.h>

namespace morvek {
namespace {

// The structure of the whole report is checked by xmllint against
// tests/ci/checks/junit.xsd in the golden cases; here the escaping.
TEST(XmlEscaped, GivesCharactersThatXml10Takes) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"SEARCH \".text\" max 0x100", "SEARCH &quot;.text&quot; max 0x100"},
      {"a < b && b > 'c'", "a &lt; b &amp;&amp; b &gt; &apos;c&apos;"},
      {"tab\tline\ncr\r", "tab&#9;line&#10;cr&#13;"},
      {"bell\x07", "bell\\x07"},  // no reference can name it
      {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
      {"\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xC3\xA4 \xEF\xBF\xBD", "\xC3\xA4 \xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xml_escaped(c.text), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace morvek
