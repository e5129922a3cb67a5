#ifndef MORVEK_CI_MARKUP_TEXT_H
#define MORVEK_CI_MARKUP_TEXT_H

#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace morvek {

// Text from the inputs (section names, search texts, paths) written into an
// HTML page or an SVG drawing, safe in a text node and in a quoted attribute
// value of either: "&", "<", ">", '"' and "'" become character references,
// control characters are shown as \n, \t, \r or \xNN (XML forbids most of
// them), and bytes that are not UTF-8 become U+FFFD. The result is valid
// UTF-8 and holds no markup.
std::string markup_text(std::string_view text);

// markup_text of each line of `text`, the lines kept apart by line feeds:
// for a tooltip of several lines, whose lines hold text from the inputs
// (where a line feed of an input shows as \n).
std::string markup_lines(std::string_view text);

// The same, for text that the program writes itself and that needs only
// the five references (numbers, fixed words).
std::string markup_escape(std::string_view text);

// `value` as JSON for the inside of a <script type="application/json">
// element: "<", ">" and "&" are written as \u003c, \u003e and \u0026 and the
// line separators U+2028 and U+2029 as \u2028 and \u2029, so that no text of
// the inputs can end the element ("</script>") or open a comment ("<!--").
// Invalid UTF-8 is replaced. JSON.parse reads the same value back.
std::string script_json(const nlohmann::ordered_json& value);

}  // namespace morvek

#endif
