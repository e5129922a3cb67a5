#ifndef MORVEK_MEMDEF_SEARCH_DEF_H
#define MORVEK_MEMDEF_SEARCH_DEF_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvek {

// One search over section names, as one SEARCH line gives it.
class search_def {
 public:
  search_def() = default;
  // Builds the search from the terms of a SEARCH line: "|x" is the any-term
  // x, "!x" the none-term x, any other term an all-term. `valid` is true when
  // there is at least one term.
  explicit search_def(const std::vector<std::string>& terms);

  // (all terms occur, with all_terms not empty, or any term occurs) and no
  // none-term occurs. An empty term occurs in every name.
  bool matches(std::string_view name) const;

  // The all-terms, then "|" and each any-term, then "!" and each none-term,
  // each followed by one blank.
  std::string text() const;

  // Adds `bytes` to `total` (modulo 2^32) when valid; returns valid.
  bool add(std::uint32_t bytes);

  std::vector<std::string> any_terms;
  std::vector<std::string> all_terms;
  std::vector<std::string> none_terms;
  bool valid = false;
  std::uint32_t total = 0;
};

using search_list = std::vector<search_def>;

}  // namespace morvek

#endif
