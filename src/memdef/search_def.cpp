/*
 * Splits the terms of one SEARCH line into all-, any- and none-terms, matches section names
 * against them by substring, rebuilds the line's text for the report, and sums into total the
 * bytes of the sections the search claims.
 */
#include "memdef/search_def.h"

#include "common/text.h"

namespace morvek {

namespace {

// False for an empty list, so a search without none-terms excludes nothing.
bool any_occurs(std::string_view name, const std::vector<std::string>& terms) {
  for (const std::string& term : terms) {
    if (contains(name, term)) return true;
  }
  return false;
}

}  // namespace

search_def::search_def(const std::vector<std::string>& terms)
    : valid(!terms.empty()) {
  for (const std::string& term : terms) {
    // Only the first character is a prefix: "|!a" is the any-term "!a".
    if (!term.empty() && term[0] == '|') {
      any_terms.push_back(term.substr(1));
    } else if (!term.empty() && term[0] == '!') {
      none_terms.push_back(term.substr(1));
    } else {
      all_terms.push_back(term);
    }
  }
}

bool search_def::matches(std::string_view name) const {
  // Starts false when there are no all-terms, so a search of only any-terms does not match every
  // name: "|a !b" matches "xa" but not "ab".
  bool all_found = !all_terms.empty();
  for (const std::string& term : all_terms) {
    if (!contains(name, term)) {
      all_found = false;
      break;
    }
  }
  const bool any_found = any_occurs(name, any_terms);
  return (all_found || any_found) && !any_occurs(name, none_terms);
}

std::string search_def::text() const {
  std::string result;
  for (const std::string& term : all_terms) result += term + " ";
  for (const std::string& term : any_terms) result += "|" + term + " ";
  for (const std::string& term : none_terms) result += "!" + term + " ";
  return result;
}

bool search_def::add(std::uint32_t bytes) {
  if (!valid) return false;
  total += bytes;
  return true;
}

}  // namespace morvek
