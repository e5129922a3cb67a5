#ifndef MORVEK_COMMON_HEX_NUMBER_H
#define MORVEK_COMMON_HEX_NUMBER_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvek {

struct hex_number {
  std::uint32_t value = 0;
  bool has_digits = false;  // at least one digit was read
  bool overflow = false;    // the digits did not fit in 32 bits
  std::size_t end = 0;      // position just after the last character read
};

// Reads an unsigned hexadecimal number from the start of `text`, as the C
// library's strtoul does with base 16, limited to 32 bits:
// - leading white space (blank, \t, \n, \v, \f, \r) is skipped;
// - an optional "+" or "-", then an optional "0x" or "0X" prefix;
// - digits up to the first character that is not a hexadecimal digit;
// - no digit gives 0; a value above 32 bits gives 0xFFFFFFFF (with or
//   without a sign); "-" negates the value modulo 2^32.
hex_number read_hex(std::string_view text);

// The value of a hexadecimal number; see read_hex.
inline std::uint32_t hex_value(std::string_view text) {
  return read_hex(text).value;
}

}  // namespace morvek

#endif
