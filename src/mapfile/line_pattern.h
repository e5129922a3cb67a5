#ifndef MORVEK_MAPFILE_LINE_PATTERN_H
#define MORVEK_MAPFILE_LINE_PATTERN_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvek {

// The groups of a matched line; group 0 is the whole line. A group that did
// not take part is empty. The views point into the matched line.
using line_groups = std::array<std::string_view, 6>;

// A whole-line pattern of the section-header listings. Its meaning is the
// ECMAScript regular expression source(); match gives the same decision and
// the same groups as std::regex_match with std::regex::ECMAScript (C locale)
// on every line, in time linear in the line's length for name lists whose
// names do not begin with white space, and without recursion.
class line_pattern {
 public:
  // "[[:space:]]*([[:digit:]]+)[[:space:]]+(.n1|.n2|...)[[:space:]]+"
  // "([[:xdigit:]]+)[[:space:]]+([[:xdigit:]]+)[[:space:]]+(.*)"
  // where each "." is the any-character wildcard. `names` must not be empty
  // and its names are taken as literal text: they must hold no character
  // that is special in a regular expression.
  static line_pattern listed_names(const std::vector<std::string>& names);

  // The same shape with a free name:
  // "\[{0,1}\.{0,1}([a-zA-Z0-9_\.]+)\]{0,1}" in place of the alternation.
  static line_pattern free_names();

  const std::string& source() const { return source_; }

  // On a match stores the groups; otherwise leaves `groups` as it was.
  bool match(std::string_view line, line_groups& groups) const;

 private:
  line_pattern() = default;

  // The pieces after the index: `run` is where the blanks after the index
  // begin, `blanks` their number.
  bool match_listed(std::string_view line, std::size_t run, std::size_t blanks,
                    line_groups& groups) const;
  bool match_free(std::string_view line, std::size_t pos,
                  line_groups& groups) const;

  std::string source_;
  bool free_ = false;
  std::vector<std::string> names_;
  // Characters that begin some name (every character when a name is empty).
  std::array<bool, 256> first_chars_{};
};

// A whole-line pattern of a symbol line of an nm-style table:
// "([0-9a-f]+)[[:space:]]+[A-Z]+[[:space:]]+" followed by the symbol name,
// e.g. 'fedf8000 A __stack_begin'. Group 1 is the symbol's value. match
// gives the same decision and group 1 as std::regex_match does with
// source(); a line that does not end with the symbol name is rejected at
// once.
class symbol_pattern {
 public:
  // `symbol` is literal text: it must not begin with white space and must
  // hold no character that is special in a regular expression.
  explicit symbol_pattern(std::string symbol);

  const std::string& source() const { return source_; }

  // On a match stores group 1 in `value`.
  bool match(std::string_view line, std::string_view& value) const;

 private:
  std::string symbol_;
  std::string source_;
};

}  // namespace morvek

#endif
