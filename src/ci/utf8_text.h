#ifndef MORVEK_CI_UTF8_TEXT_H
#define MORVEK_CI_UTF8_TEXT_H

#include <string>
#include <string_view>

namespace morvek {

// `text` with every byte that does not belong to a well-formed UTF-8
// sequence (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate, a code point beyond U+10FFFF) replaced by U+FFFD. Names in maps
// and budget files are bytes; XML and the metric formats are UTF-8.
std::string valid_utf8(std::string_view text);

}  // namespace morvek

#endif
