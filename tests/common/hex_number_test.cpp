/*
 * Tests read_hex, which parses hexadecimal text the way strtoul with base 16 does. It reports the
 * value, whether any digit was read, whether the value overflowed, and the index where parsing
 * stopped; hex_value must give the same value.
 */
#include "common/hex_number.h"

#include <gtest/gtest.h>

#include <string>

namespace morvek {
namespace {

TEST(HexNumber, ReadsLikeStrtoulBase16) {
  const struct {
    std::string text;
    std::uint32_t value;
    bool has_digits;
    bool overflow;
    std::size_t end;
  } cases[] = {
      {"", 0, false, false, 0},
      {"1000", 0x1000, true, false, 4},
      {"aBcDeF", 0xABCDEF, true, false, 6},
      {" \t\n\v\f\r1f x", 0x1F, true, false, 8},
      {"0x10", 0x10, true, false, 4},
      {"0X10,20", 0x10, true, false, 4},
      {"0x", 0, true, false, 1},
      {"0xg", 0, true, false, 1},
      {"0x0x1", 0, true, false, 3},
      {"+10", 0x10, true, false, 3},
      {"-1", 0xFFFFFFFF, true, false, 2},
      {"-0x10", 0xFFFFFFF0, true, false, 5},
      {"-0", 0, true, false, 2},
      {"FFFFFFFF", 0xFFFFFFFF, true, false, 8},
      {"000000000000000000001", 1, true, false, 21},
      {"100000000", 0xFFFFFFFF, true, true, 9},
      {"-100000000", 0xFFFFFFFF, true, true, 10},
      {"0x123456789abcdef0123 5", 0xFFFFFFFF, true, true, 21},
      {"-", 0, false, false, 0},
      {"+x", 0, false, false, 0},
      {"- 1", 0, false, false, 0},
      {"g1", 0, false, false, 0},
      {"  ", 0, false, false, 0},
      {std::string(1, '\0') + "1", 0, false, false, 0},
  };
  for (const auto& c : cases) {
    // For "0x" and "0xg" no hex digit follows the prefix, so only the 0 counts and end is 1. "-1"
    // wraps modulo 2^32 to 0xFFFFFFFF. Nine significant digits overflow to 0xFFFFFFFF, with end
    // placed after all the digits. A sign or blanks with no digit give end 0.
    const hex_number n = read_hex(c.text);
    // The text is quoted so that an empty or all-blank input still shows in the message.
    EXPECT_EQ(n.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(n.has_digits, c.has_digits) << '"' << c.text << '"';
    EXPECT_EQ(n.overflow, c.overflow) << '"' << c.text << '"';
    EXPECT_EQ(n.end, c.end) << '"' << c.text << '"';
    EXPECT_EQ(hex_value(c.text), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace morvek
