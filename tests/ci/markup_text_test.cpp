#include "ci/markup_text.h"

#include <gtest/gtest.h>

namespace morvek {
namespace {

TEST(MarkupText, EscapesMarkupControlsAndBrokenUtf8) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {".text", ".text"},
      {"</script><img src=x>", "&lt;/script&gt;&lt;img src=x&gt;"},
      {"a&b \"q\" 'p'", "a&amp;b &quot;q&quot; &#39;p&#39;"},
      {"tab\there\n", "tab\\there\\n"},
      {"nul\x01\x7F", "nul\\x01\\x7F"},
      {"\xC3\xBCn\xC3\xAF", "\xC3\xBCn\xC3\xAF"},                // UTF-8 kept
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                  // 4 bytes
      {"c\xFFnst", "c\xEF\xBF\xBDnst"},                          // no UTF-8
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"cut\xE2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},            // cut short
  };
  for (const auto& c : cases) {
    EXPECT_EQ(markup_text(c.text), c.expected) << c.text;
  }
  EXPECT_EQ(markup_escape("<b>&\"'"), "&lt;b&gt;&amp;&quot;&#39;");
  // A tooltip's lines stay lines; a line feed inside a name was shown as \n
  // before the lines were joined.
  EXPECT_EQ(markup_lines("a<b\n\tc\n"), "a&lt;b\n\\tc\n");
}

TEST(ScriptJson, NothingInItEndsTheScriptElementAndItReadsBack) {
  const nlohmann::ordered_json value = {
      {"name", "</script><!--<script>"},
      {"amp", "a&b"},
      {"separators", "\xE2\x80\xA8 and \xE2\x80\xA9"},
      {"numbers", {1, 2.5, nullptr}}};
  const std::string text = script_json(value);
  for (const char* forbidden :
       {"<", ">", "&", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
    EXPECT_EQ(text.find(forbidden), std::string::npos) << forbidden;
  }
  EXPECT_EQ(nlohmann::ordered_json::parse(text), value);
  // Invalid UTF-8 is replaced, not a reason to fail.
  EXPECT_EQ(script_json(nlohmann::ordered_json("a\xFF")), "\"a\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace morvek
