#include "mapfile/line_pattern.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/char_class.h"

// The patterns are matched without a regular-expression engine. A
// backtracking engine takes time quadratic in the length of some lines (a
// long run of blanks before a final CR) and recurses once per character.
// Here every piece of the patterns is followed by a piece whose characters
// it cannot take ([[:space:]] never holds a digit, a hexadecimal digit, a
// name character, "[" or "]"), so each greedy repetition can only take its
// longest run: giving characters back always makes the next piece fail.
// What remains of the backtracking order are these choices:
// - in the listed pattern, how many blanks the run after the index leaves
//   to the "." wildcard before the name (most blanks to the run first), and
//   then the names in list order;
// - in the free pattern, whether the optional dot is taken (it is, unless
//   no name character follows it; then the dot is the name);
// - "(.*)" takes the rest of the line, which must then hold no CR or LF:
//   the "." of ECMAScript matches neither, while [[:space:]] matches both.

namespace morvek {

namespace {

constexpr const char* kIndexPiece = "[[:space:]]*([[:digit:]]+)[[:space:]]+";
constexpr const char* kColumnsPiece =
    "[[:space:]]+([[:xdigit:]]+)[[:space:]]+([[:xdigit:]]+)[[:space:]]+(.*)";
constexpr const char* kFreeNamePiece =
    "\\[{0,1}\\.{0,1}([a-zA-Z0-9_\\.]+)\\]{0,1}";

// The "." of ECMAScript.
bool is_any(char c) { return c != '\n' && c != '\r'; }
bool is_name_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         c == '_' || c == '.';
}

// Moves `pos` over the longest run of characters that `is_in` accepts and
// returns the run's length.
template <typename Class>
std::size_t skip(std::string_view text, std::size_t& pos, Class is_in) {
  const std::size_t begin = pos;
  while (pos < text.size() && is_in(text[pos])) ++pos;
  return pos - begin;
}

// Eight characters as one number, the first in the lowest byte.
std::uint64_t load_little_endian(const char* text) {
  std::uint64_t value;
  std::memcpy(&value, text, sizeof value);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  value = __builtin_bswap64(value);
#endif
  return value;
}

// The length of the run of decimal digits at `pos`. Most lines of a large
// listing are symbol lines that begin with a hexadecimal value, where the
// run ends after a random number of characters: eight characters are
// classified at once, without a branch per character.
std::size_t digit_run(std::string_view text, std::size_t pos) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  std::size_t run = 0;
  while (pos + run + 8 <= text.size()) {
    const std::uint64_t chunk = load_little_endian(text.data() + pos + run);
    // A byte is a digit when (byte ^ '0') < 10. The high bit of each byte
    // of `other` tells the contrary; no carry crosses a byte.
    const std::uint64_t x = chunk ^ (kOnes * '0');
    const std::uint64_t other =
        (((x & ~kHigh) + kOnes * (0x80 - 10)) | x) & kHigh;
    if (other != 0) {
      // The index of the lowest flagged byte.
      const std::uint64_t lowest = (other & (~other + 1)) >> 7;
      return run +
             static_cast<std::size_t>((lowest * 0x0001020304050607u) >> 56);
    }
    run += 8;
  }
  while (pos + run < text.size() && is_digit(text[pos + run])) ++run;
  return run;
}

// "[[:space:]]*([[:digit:]]+)[[:space:]]+" from the line's start. Leaves
// `pos` at the start of the blank run after the index and `blanks` at its
// length.
bool match_index(std::string_view line, std::size_t& pos, std::size_t& blanks,
                 std::string_view& index) {
  pos = 0;
  skip(line, pos, is_space);
  const std::size_t digits = digit_run(line, pos);
  const std::size_t end = pos + digits;
  // Digits, and a blank after them, in one test: the branch goes the same
  // way for nearly every line of a symbol table.
  const char next = end < line.size() ? line[end] : 'x';
  if (!((digits != 0) & is_space(next))) return false;
  index = line.substr(pos, digits);
  pos = end;
  std::size_t after = end;
  blanks = skip(line, after, is_space);
  return true;
}

// "[[:space:]]+([[:xdigit:]]+)[[:space:]]+([[:xdigit:]]+)[[:space:]]+(.*)"
// from `pos` to the end of the line.
bool match_columns(std::string_view line, std::size_t pos,
                   line_groups& groups) {
  if (skip(line, pos, is_space) == 0) return false;
  std::size_t begin = pos;
  if (skip(line, pos, is_xdigit) == 0) return false;
  const std::string_view size = line.substr(begin, pos - begin);
  if (skip(line, pos, is_space) == 0) return false;
  begin = pos;
  if (skip(line, pos, is_xdigit) == 0) return false;
  const std::string_view address = line.substr(begin, pos - begin);
  if (skip(line, pos, is_space) == 0) return false;
  begin = pos;
  skip(line, pos, is_any);
  if (pos != line.size()) return false;
  groups[3] = size;
  groups[4] = address;
  groups[5] = line.substr(begin);
  return true;
}

// "\[{0,1}\.{0,1}([a-zA-Z0-9_\.]+)\]{0,1}" and the columns, from `pos`.
bool match_free_name(std::string_view line, std::size_t pos,
                     line_groups& groups) {
  if (pos < line.size() && line[pos] == '[') ++pos;
  // The dot is taken when a name character follows it. Otherwise the dot
  // itself has to be the name: the run that follows it is the same either
  // way, so the choice never changes what comes after the name.
  if (pos + 1 < line.size() && line[pos] == '.' &&
      is_name_char(line[pos + 1])) {
    ++pos;
  }
  const std::size_t begin = pos;
  if (skip(line, pos, is_name_char) == 0) return false;
  const std::string_view name = line.substr(begin, pos - begin);
  if (pos < line.size() && line[pos] == ']') ++pos;
  if (!match_columns(line, pos, groups)) return false;
  groups[2] = name;
  return true;
}

// kIndexPiece, "(.n1|.n2|...)" and kColumnsPiece.
std::string listed_names_source(const std::vector<std::string>& names) {
  std::string source = std::string(kIndexPiece) + "(";
  for (std::size_t i = 0; i < names.size(); ++i) {
    source += (i == 0 ? "." : "|.") + names[i];
  }
  return source + ")" + kColumnsPiece;
}

// "[[:space:]]*([[:digit:]]+)[[:space:]]+", then the name piece, which
// `match_name` matches from the blank run after the index, then the
// columns.
template <typename NameMatcher>
bool match_section_line(std::string_view line, line_groups& groups,
                        NameMatcher match_name) {
  std::size_t run = 0;
  std::size_t blanks = 0;
  std::string_view index;
  if (!match_index(line, run, blanks, index)) return false;
  line_groups found;
  if (!match_name(run, blanks, found)) return false;
  found[0] = line;
  found[1] = index;
  groups = found;
  return true;
}

}  // namespace

listed_names_pattern::listed_names_pattern(std::vector<std::string> names)
    : line_pattern(listed_names_source(names)), names_(std::move(names)) {
  for (const std::string& name : names_) {
    if (name.empty()) {
      first_chars_.fill(true);
    } else {
      first_chars_[static_cast<unsigned char>(name[0])] = true;
    }
  }
}

bool listed_names_pattern::match(std::string_view line,
                                 line_groups& groups) const {
  return match_section_line(
      line, groups,
      [&](std::size_t run, std::size_t blanks, line_groups& found) {
        return match_name(line, run, blanks, found);
      });
}

bool listed_names_pattern::match_name(std::string_view line, std::size_t run,
                                      std::size_t blanks,
                                      line_groups& groups) const {
  // The blank run keeps `kept` blanks; the wildcard takes the next
  // character, and a name must follow it.
  for (std::size_t kept = blanks; kept >= 1; --kept) {
    const std::size_t wildcard = run + kept;
    if (wildcard >= line.size() || !is_any(line[wildcard])) continue;
    const std::size_t name = wildcard + 1;
    if (name < line.size() &&
        !first_chars_[static_cast<unsigned char>(line[name])]) {
      continue;
    }
    const std::string_view rest = line.substr(name);
    for (const std::string& candidate : names_) {
      if (rest.substr(0, candidate.size()) != candidate) continue;
      if (match_columns(line, name + candidate.size(), groups)) {
        groups[2] = line.substr(wildcard, 1 + candidate.size());
        return true;
      }
    }
  }
  return false;
}

free_names_pattern::free_names_pattern()
    : line_pattern(std::string(kIndexPiece) + kFreeNamePiece + kColumnsPiece) {}

bool free_names_pattern::match(std::string_view line,
                               line_groups& groups) const {
  return match_section_line(
      line, groups,
      [line](std::size_t run, std::size_t blanks, line_groups& found) {
        return match_free_name(line, run + blanks, found);
      });
}

symbol_pattern::symbol_pattern(std::string symbol)
    : line_pattern("([0-9a-f]+)[[:space:]]+[A-Z]+[[:space:]]+" + symbol),
      symbol_(std::move(symbol)) {}

bool symbol_pattern::match(std::string_view line, line_groups& groups) const {
  if (line.size() <= symbol_.size() ||
      line.substr(line.size() - symbol_.size()) != symbol_) {
    return false;
  }
  const std::string_view head = line.substr(0, line.size() - symbol_.size());
  std::size_t pos = 0;
  if (skip(head, pos, is_lower_xdigit) == 0) return false;
  const std::string_view digits = head.substr(0, pos);
  if (skip(head, pos, is_space) == 0) return false;
  if (skip(head, pos, is_upper) == 0) return false;
  if (skip(head, pos, is_space) == 0) return false;
  if (pos != head.size()) return false;
  groups = line_groups{line, digits};
  return true;
}

}  // namespace morvek
