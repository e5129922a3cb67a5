#ifndef MORVEK_MAPFILE_LINE_PATTERN_H
#define MORVEK_MAPFILE_LINE_PATTERN_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvek {

// The groups of a matched line; group 0 is the whole line. A group that the
// pattern does not have, or that did not take part, is an empty view with
// no data. The other views point into the matched line.
using line_groups = std::array<std::string_view, 6>;

// A whole-line pattern. Its meaning is the ECMAScript regular expression
// source() (case-sensitive, C locale): match gives the decision and groups 0
// to 5 that std::regex_match gives with that expression on every line.
// Immutable once built.
class line_pattern {
 public:
  virtual ~line_pattern() = default;

  const std::string& source() const { return source_; }

  // On a match stores the groups; otherwise leaves `groups` as it was.
  virtual bool match(std::string_view line, line_groups& groups) const = 0;

 protected:
  explicit line_pattern(std::string source) : source_(std::move(source)) {}

 private:
  std::string source_;
};

// The hand-written patterns below are the fast paths for the line shapes
// they know: matched in one pass over the line, without recursion, in time
// linear in the line's length (for a listed-names pattern, when no name
// begins with white space). regex_pattern (mapfile/regex_pattern.h) takes
// any other shape.

// The section line of the listing readers with a name from a list:
// "[[:space:]]*([[:digit:]]+)[[:space:]]+(.n1|.n2|...)[[:space:]]+"
// "([[:xdigit:]]+)[[:space:]]+([[:xdigit:]]+)[[:space:]]+(.*)"
// where each "." is the any-character wildcard.
class listed_names_pattern final : public line_pattern {
 public:
  // `names` must not be empty, and its names are taken as literal text:
  // they must hold no character that is special in a regular expression.
  explicit listed_names_pattern(std::vector<std::string> names);

  bool match(std::string_view line, line_groups& groups) const override;

 private:
  // The name piece, from the blank run after the index: `run` is where the
  // run begins, `blanks` its length.
  bool match_name(std::string_view line, std::size_t run, std::size_t blanks,
                  line_groups& groups) const;

  std::vector<std::string> names_;
  // Characters that begin some name (every character when a name is empty).
  std::array<bool, 256> first_chars_{};
};

// The same section line with a free name:
// "\[{0,1}\.{0,1}([a-zA-Z0-9_\.]+)\]{0,1}" in place of the alternation.
class free_names_pattern final : public line_pattern {
 public:
  free_names_pattern();

  bool match(std::string_view line, line_groups& groups) const override;
};

// A symbol line of an nm-style table:
// "([0-9a-f]+)[[:space:]]+[A-Z]+[[:space:]]+" followed by the symbol name,
// e.g. 'fedf8000 A __stack_begin'. Group 1 is the symbol's value. A line
// that does not end with the symbol name is rejected at once.
class symbol_pattern final : public line_pattern {
 public:
  // `symbol` is literal text: it must not begin with white space and must
  // hold no character that is special in a regular expression.
  explicit symbol_pattern(std::string symbol);

  bool match(std::string_view line, line_groups& groups) const override;

 private:
  std::string symbol_;
};

}  // namespace morvek

#endif
