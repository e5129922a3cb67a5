#ifndef MORVEK_CI_MEMDEF_LINES_H
#define MORVEK_CI_MEMDEF_LINES_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvek {

// The keywords of the memory definition, in the order the reader looks for
// them: the first of them found anywhere in a line decides the line.
enum class memdef_keyword {
  search,
  program,
  memory,
  eeprom,
  reserved,
  external,
  none
};
std::string_view keyword_text(memdef_keyword keyword);
constexpr memdef_keyword kMemdefKeywords[] = {
    memdef_keyword::search, memdef_keyword::program,  memdef_keyword::memory,
    memdef_keyword::eeprom, memdef_keyword::reserved, memdef_keyword::external,
};

// One line of a memory definition file as the reader sees it, with where
// its parts stand. Columns count from 0.
struct memdef_line {
  std::size_t number = 0;       // from 1
  std::string text;             // the line, cut at the reader's line length
  std::size_t code_length = 0;  // before the "//" comment, if any
  memdef_keyword keyword = memdef_keyword::none;
  std::size_t keyword_column = 0;  // where the deciding keyword was found
  // The position of the entry in its list (or of the search in the search
  // list) that the line adds; npos when it adds none (a SEARCH line without
  // terms, a line without keyword).
  std::size_t index = std::string::npos;

  std::string_view code() const {
    return std::string_view(text).substr(0, code_length);
  }
  // The text the reader takes the fields from: after the line's first n
  // characters, n being the keyword's length.
  std::size_t fields_column() const { return keyword_text(keyword).size(); }
};

// Splits `line` as the reader does: its code (before a "//" that is the
// line's first "/") and the deciding keyword with its column.
void classify_memdef_line(memdef_line& line);

// Every line of the memory definition at `path`, read with the reader's
// line rules. False when the file cannot be opened.
bool scan_memdef_lines(const std::string& path,
                       std::vector<memdef_line>& lines);

}  // namespace morvek

#endif
