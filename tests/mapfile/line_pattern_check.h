#ifndef MORVEK_TESTS_MAPFILE_LINE_PATTERN_CHECK_H
#define MORVEK_TESTS_MAPFILE_LINE_PATTERN_CHECK_H

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "mapfile/c_map_file_elxr.h"
#include "mapfile/c_map_file_elxr_mem32_unlimited.h"
#include "mapfile/c_map_file_elxr_quil.h"
#include "mapfile/c_map_file_elxr_zild.h"
#include "mapfile/line_pattern.h"
#include "mapfile/regex_pattern.h"

namespace morvek_test {

// A hand-written pattern and the regex fallback made from its source.
struct pattern_pair {
  const char* name;
  std::unique_ptr<const morvek::line_pattern> fast;
  morvek::regex_pattern fallback;
  pattern_pair(const char* n, std::unique_ptr<const morvek::line_pattern> p)
      : name(n), fast(std::move(p)), fallback(fast->source()) {}
};

// The section-line patterns of the four listing readers. The readers are
// only asked for their patterns; no file is opened.
inline std::vector<pattern_pair> reader_patterns() {
  std::vector<pattern_pair> pairs;
  pairs.reserve(4);
  pairs.emplace_back("Orbo", morvek::c_map_file_elxr("").line_regex());
  pairs.emplace_back("Quil", morvek::c_map_file_elxr_quil("").line_regex());
  pairs.emplace_back("Zild", morvek::c_map_file_elxr_zild("").line_regex());
  pairs.emplace_back("unlimited",
                     morvek::c_map_file_elxr_mem32_unlimited("").line_regex());
  return pairs;
}

// The line with its control and non-ASCII bytes escaped, cut to 200
// characters.
inline std::string printable(const std::string& line) {
  std::string out;
  for (const char c : line) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      static const char digits[] = "0123456789abcdef";
      out += "\\x";
      out += digits[u >> 4];
      out += digits[u & 15];
    }
  }
  return out.size() > 200 ? out.substr(0, 200) + "...(" +
                                std::to_string(line.size()) + " chars)"
                          : out;
}

// Where a group stands in `line`: its offset, or -1 for a group that did not
// take part (a view without data).
inline std::ptrdiff_t group_offset(std::string_view group,
                                   const std::string& line) {
  return group.data() == nullptr ? -1 : group.data() - line.data();
}

// Matches `line` with both patterns of `pair`: the same decision, and the
// same position and length of all six groups. Returns false on the first
// difference, after a failed assertion that names the line.
inline bool fast_agrees_with_fallback(const pattern_pair& pair,
                                      const std::string& line) {
  morvek::line_groups expected;
  morvek::line_groups actual;
  const bool expected_match = pair.fallback.match(line, expected);
  const bool actual_match = pair.fast->match(line, actual);
  EXPECT_EQ(expected_match, actual_match) << '"' << printable(line) << '"';
  if (expected_match != actual_match) return false;
  if (!expected_match) return true;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::ptrdiff_t offset = group_offset(expected[i], line);
    const std::ptrdiff_t actual_offset = group_offset(actual[i], line);
    EXPECT_EQ(offset, actual_offset)
        << "group " << i << " of \"" << printable(line) << '"';
    EXPECT_EQ(expected[i].size(), actual[i].size())
        << "group " << i << " of \"" << printable(line) << '"';
    if (offset != actual_offset || expected[i].size() != actual[i].size()) {
      return false;
    }
  }
  return true;
}

// Realistic lines of all shapes that the readers meet.
inline std::vector<std::string> seed_lines() {
  std::vector<std::string> seeds = {
      "Idx Name          Size      VMA       LMA       File off  Algn",
      "                  CONTENTS, ALLOC, LOAD, READONLY, CODE",
      "                  CONTENTS, READONLY, DEBUGGING, OCTETS",
      "firmware.elf:     file format elf32-v850-rh850",
      "SYMBOL TABLE:",
      "fedf8000 A __stack_begin",
      "fedf9000 A __stack_end",
      "00000200 T main",
      "  5 .data, initialized  00000100  fef00000  x",
      "   5 [.bss] 00000100 fedf9000 x",
      "   7 .text.startup 00000010 00001000 x",
      "   3  text 00000010 00001000 x",
      "  11 .debug_info   0000a3b1  00000000  00000000  0001b9f1  2**2",
      "  12 .note.renesas 00000010  00000000  00000000  0001b9f1  2**2",
      "  13 ..x 10 20 x",
      "  14 . 10 20 x",
  };
  const morvek::c_map_file_elxr orbo("");
  const morvek::c_map_file_elxr_quil quil("");
  const morvek::c_map_file_elxr_zild zild("");
  for (const auto* names :
       {&orbo.section_names(), &quil.section_names(), &zild.section_names()}) {
    for (const std::string& name : *names) {
      seeds.push_back("  4 ." + name +
                      "      00000040  fedf8000  00012340  2**2");
    }
  }
  return seeds;
}

}  // namespace morvek_test

#endif
