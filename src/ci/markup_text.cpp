/*
 * Escapes input text for HTML and SVG pages and writes JSON for the inside of a script element.
 */
#include "ci/markup_text.h"

#include "ci/compare_output_parts.h"
#include "ci/utf8_text.h"

namespace morvek {

namespace {

void append_escaped(std::string& out, char c) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      out += c;
  }
}

}  // namespace

std::string markup_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) append_escaped(out, c);
  return out;
}

// Escaping runs last, so the references it adds go through neither earlier pass.
std::string markup_text(std::string_view text) {
  return markup_escape(valid_utf8(printable(std::string(text))));
}

std::string markup_lines(std::string_view text) {
  std::string out;
  for (std::size_t begin = 0;;) {
    const std::size_t end = text.find('\n', begin);
    // With no line feed left, end is npos and substr takes the rest; "a\n" gives "a", a line feed
    // and an empty last line, so a trailing feed is kept.
    out += markup_text(text.substr(begin, end - begin));
    if (end == std::string_view::npos) return out;
    out += '\n';
    begin = end + 1;
  }
}

// Compact dump; the replace handler writes U+FFFD for invalid UTF-8 instead of throwing.
std::string script_json(const nlohmann::ordered_json& value) {
  const std::string text = value.dump(
      -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Compact JSON holds these characters only inside strings, so the escapes keep it valid JSON.
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
               (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace morvek
