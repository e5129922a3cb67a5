#include "ci/memdef_lines.h"

#include "common/char_class.h"
#include "common/line_reader.h"
#include "memdef/c_memory_def.h"

// The reader's rules, restated for finding where things stand (see
// memdef/c_memory_def.cpp): lines of at most kMaxDefinitionLineLength
// characters, a comment only where the line's first "/" is followed by a second
// one, and the first keyword of the order SEARCH, PROGRAM, MEMORY, EEPROM,
// RESERVED, EXTERN found anywhere in the code deciding the line.

namespace morvek {

std::string_view keyword_text(memdef_keyword keyword) {
  switch (keyword) {
    case memdef_keyword::search:
      return "SEARCH";
    case memdef_keyword::program:
      return "PROGRAM";
    case memdef_keyword::memory:
      return "MEMORY";
    case memdef_keyword::eeprom:
      return "EEPROM";
    case memdef_keyword::reserved:
      return "RESERVED";
    case memdef_keyword::external:
      return "EXTERN";
    case memdef_keyword::none:
      break;
  }
  return "";
}

void classify_memdef_line(memdef_line& line) {
  const std::string_view text = line.text;
  const std::size_t slash = text.find('/');
  line.code_length = text.size();
  if (slash != std::string_view::npos && slash + 1 < text.size() &&
      text[slash + 1] == '/') {
    line.code_length = slash;
  }
  line.keyword = memdef_keyword::none;
  for (const memdef_keyword keyword : kMemdefKeywords) {
    const std::size_t column = line.code().find(keyword_text(keyword));
    if (column != std::string_view::npos) {
      line.keyword = keyword;
      line.keyword_column = column;
      return;
    }
  }
}

bool scan_memdef_lines(const std::string& path,
                       std::vector<memdef_line>& lines) {
  line_reader file;
  if (!file.open(path)) return false;
  std::size_t counts[std::size(kMemdefKeywords)] = {};
  std::string_view text;
  std::size_t number = 0;
  while (file.next(text, c_memory_def::kMaxDefinitionLineLength)) {
    memdef_line line;
    line.number = ++number;
    line.text = std::string(text);
    classify_memdef_line(line);
    if (line.keyword != memdef_keyword::none) {
      std::size_t& count = counts[static_cast<std::size_t>(line.keyword)];
      if (line.keyword != memdef_keyword::search) {
        line.index = count++;
      } else {
        // A SEARCH line adds a search only when it has a term.
        const std::string_view fields =
            line.code().substr(line.fields_column());
        bool has_term = false;
        for (const char c : fields) has_term = has_term || !is_space(c);
        if (has_term) line.index = count++;
      }
    }
    lines.push_back(std::move(line));
  }
  return true;
}

}  // namespace morvek
