#ifndef MORVEK_COMMON_CHAR_CLASS_H
#define MORVEK_COMMON_CHAR_CLASS_H

// The character classes of the readers, as the C locale defines them,
// whatever locale the process runs in. Bytes above 0x7F belong to none.

namespace morvek {

// Blank, \t, \n, \v, \f or \r: isspace and [[:space:]].
constexpr bool is_space(char c) {
  return (c == ' ') | ((c >= '\t') & (c <= '\r'));
}

// Blank or \t: what separates the words of a line.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

constexpr bool is_lower_xdigit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f');
}

constexpr bool is_xdigit(char c) {
  return is_lower_xdigit(c) || (c >= 'A' && c <= 'F');
}

// The value of a hexadecimal digit, or -1.
constexpr int xdigit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace morvek

#endif
