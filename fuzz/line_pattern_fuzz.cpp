// The hand-written line patterns against the regex fallback made from their
// source(): the same decision and the same groups on every line a reader
// can see (no line feed, no NUL). Input byte 0 picks the pattern; the rest
// is the line, cut short because std::regex backtracks recursively.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "fuzz_support.h"
#include "mapfile/c_map_file_elxr.h"
#include "mapfile/c_map_file_elxr_mem32_unlimited.h"
#include "mapfile/c_map_file_elxr_quil.h"
#include "mapfile/c_map_file_elxr_zild.h"
#include "mapfile/line_pattern.h"
#include "mapfile/regex_pattern.h"

using morvek_fuzz::check;

namespace {

constexpr std::size_t kMaxLine = 160;

struct pattern_case {
  std::unique_ptr<const morvek::line_pattern> fast;
  morvek::regex_pattern fallback;
  explicit pattern_case(std::unique_ptr<const morvek::line_pattern> p)
      : fast(std::move(p)), fallback(fast->source()) {}
};

const std::array<pattern_case, 6>& pattern_cases() {
  static const std::array<pattern_case, 6> cases = {
      pattern_case(morvek::c_map_file_elxr("").line_regex()),
      pattern_case(morvek::c_map_file_elxr_quil("").line_regex()),
      pattern_case(morvek::c_map_file_elxr_zild("").line_regex()),
      pattern_case(morvek::c_map_file_elxr_mem32_unlimited("").line_regex()),
      pattern_case(std::make_unique<morvek::symbol_pattern>("__stack_begin")),
      pattern_case(std::make_unique<morvek::symbol_pattern>("__stack_end")),
  };
  return cases;
}

// A group's place: its offset in the line, or -1 when it did not take part.
long offset_in(std::string_view group, const std::string& line) {
  return group.data() == nullptr ? -1 : group.data() - line.data();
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

  const pattern_case& c = pattern_cases()[selector % pattern_cases().size()];
  morvek::line_groups groups;
  morvek::line_groups expected;
  const bool matched = c.fast->match(line, groups);
  check(matched == c.fallback.match(line, expected),
        "the decision differs from the regex fallback");
  if (matched) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
      check(offset_in(groups[i], line) == offset_in(expected[i], line) &&
                groups[i].size() == expected[i].size(),
            "a group differs from the regex fallback");
    }
  }
  return 0;
}
