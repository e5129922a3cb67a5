// The hand-written line patterns against std::regex_match with their
// source(): the same decision and the same groups on every line a reader can
// see (no line feed, no NUL). Input byte 0 picks the pattern; the rest is
// the line, cut short because std::regex backtracks recursively.

#include <array>
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "mapfile/c_map_file_elxr.h"
#include "mapfile/c_map_file_elxr_quil.h"
#include "mapfile/c_map_file_elxr_zild.h"
#include "mapfile/line_pattern.h"

using morvek_fuzz::check;

namespace {

constexpr std::size_t kMaxLine = 160;

struct listing_case {
  morvek::line_pattern pattern;
  std::regex regex;
  explicit listing_case(morvek::line_pattern p)
      : pattern(std::move(p)),
        regex(pattern.source(), std::regex::ECMAScript) {}
};

struct symbol_case {
  morvek::symbol_pattern pattern;
  std::regex regex;
  explicit symbol_case(const char* symbol)
      : pattern(symbol), regex(pattern.source(), std::regex::ECMAScript) {}
};

const std::vector<std::string>& names_of(const morvek::c_map_file_elxr& r) {
  return r.section_names();
}

std::array<listing_case, 4>& listing_cases() {
  static std::array<listing_case, 4> cases = {
      listing_case(morvek::line_pattern::listed_names(
          names_of(morvek::c_map_file_elxr("")))),
      listing_case(morvek::line_pattern::listed_names(
          names_of(morvek::c_map_file_elxr_quil("")))),
      listing_case(morvek::line_pattern::listed_names(
          names_of(morvek::c_map_file_elxr_zild("")))),
      listing_case(morvek::line_pattern::free_names()),
  };
  return cases;
}

std::array<symbol_case, 2>& symbol_cases() {
  static std::array<symbol_case, 2> cases = {symbol_case("__stack_begin"),
                                             symbol_case("__stack_end")};
  return cases;
}

std::string_view group(const std::smatch& m, std::size_t i) {
  if (!m[i].matched) return {};
  return std::string_view(&*m[i].first,
                          static_cast<std::size_t>(m[i].length()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t selector = data[0];
  std::string line(reinterpret_cast<const char*>(data + 1),
                   size - 1 < kMaxLine ? size - 1 : kMaxLine);
  for (char& c : line) {
    if (c == '\n' || c == '\0') c = ' ';
  }

  std::smatch m;
  const std::size_t which = selector % 6;
  if (which < 4) {
    listing_case& c = listing_cases()[which];
    morvek::line_groups groups;
    const bool matched = c.pattern.match(line, groups);
    const bool expected = std::regex_match(line, m, c.regex);
    check(matched == expected, "the decision differs from std::regex");
    if (matched) {
      for (std::size_t i = 1; i <= 5; ++i) {
        check(groups[i] == group(m, i), "a group differs from std::regex");
      }
    }
  } else {
    symbol_case& c = symbol_cases()[which - 4];
    std::string_view value;
    const bool matched = c.pattern.match(line, value);
    const bool expected = std::regex_match(line, m, c.regex);
    check(matched == expected, "the decision differs from std::regex");
    if (matched) check(value == group(m, 1), "group 1 differs from std::regex");
  }
  return 0;
}
