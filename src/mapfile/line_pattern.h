#ifndef MORVEK_MAPFILE_LINE_PATTERN_H
#define MORVEK_MAPFILE_LINE_PATTERN_H

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace morvek {

// The groups of a matched line; group 0 is the whole line. A group that did
// not take part is empty.
using line_groups = std::array<std::string_view, 6>;

// A whole-line pattern of the section-header listings. Its meaning is the
// ECMAScript regular expression source(); match gives the same decision and
// the same groups as std::regex_match with std::regex::ECMAScript on every
// line, in time linear in the line's length.
class line_pattern {
 public:
  // "[[:space:]]*([[:digit:]]+)[[:space:]]+(.n1|.n2|...)[[:space:]]+"
  // "([[:xdigit:]]+)[[:space:]]+([[:xdigit:]]+)[[:space:]]+(.*)"
  // where each "." is the any-character wildcard. `names` must not be empty.
  static line_pattern listed_names(const std::vector<std::string>& names);

  // The same shape with a free name:
  // "\[{0,1}\.{0,1}([a-zA-Z0-9_\.]+)\]{0,1}" in place of the alternation.
  static line_pattern free_names();

  const std::string& source() const { return source_; }

  bool match(std::string_view line, line_groups& groups) const;

 private:
  line_pattern() = default;

  std::string source_;
  std::vector<std::string> names_;  // empty for free_names
};

}  // namespace morvek

#endif
