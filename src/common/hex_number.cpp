/*
 * Parses a strtoul-style hexadecimal number limited to 32 bits, and records whether digits
 * appeared, whether they overflowed and where reading stopped.
 */
#include "common/hex_number.h"

#include "common/char_class.h"

namespace morvek {

hex_number read_hex(std::string_view text) {
  hex_number result;
  std::size_t pos = 0;
  while (pos < text.size() && is_space(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // "0x" counts as a prefix only when a digit follows; "0xg" reads as 0.
  if (pos + 2 < text.size() && text[pos] == '0' &&
      (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
      xdigit_value(text[pos + 2]) >= 0) {
    pos += 2;
  }
  std::uint64_t value = 0;
  while (pos < text.size()) {
    const int digit = xdigit_value(text[pos]);
    if (digit < 0) break;
    result.has_digits = true;
    // Digits after an overflow are still consumed, so end moves past them. Value never exceeds
    // 2^36, because each step starts from at most 0xFFFFFFFF.
    if (!result.overflow) {
      value = value * 16 + static_cast<std::uint64_t>(digit);
      if (value > 0xFFFFFFFFu) result.overflow = true;
    }
    ++pos;
  }
  // Without digits, end stays 0, even when spaces or a sign were skipped.
  if (!result.has_digits) return result;
  result.end = pos;
  if (result.overflow) {
    result.value = 0xFFFFFFFFu;
  } else {
    result.value = static_cast<std::uint32_t>(value);
    // For example, "-1" reads 1 and becomes 0xFFFFFFFF.
    if (negative) result.value = 0u - result.value;
  }
  return result;
}

}  // namespace morvek
