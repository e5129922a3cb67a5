#ifndef MORVEK_CI_BUDGET_PARSER_H
#define MORVEK_CI_BUDGET_PARSER_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvek {

// One line of a budget file:
//   ROM max 90%              the ROM used is at most 90% of the ROM
//   RAM max 0x6000           the RAM used is at most 0x6000 bytes
//   SEGMENT 1 max 95%        program segment 1 is at most 95% used
//   SEARCH ".text" max 40%   the search holds at most 40% of the ROM used
//   SEARCH ".text" growth 2048
//   ROM growth 1%            grows by at most 1% of the base build's bytes
//   ROM growth 2% over 20 builds of main
//                            grows by at most 2% from the oldest of the last
//                            20 builds of main in the history
struct budget_rule {
  enum class subject { ram, rom, segment, search };
  enum class kind { max, growth };

  std::size_t line = 0;  // from 1
  std::string text;      // the rule as written, without its comment
  subject what = subject::rom;
  std::size_t segment = 0;
  std::string search;  // the search's text, without its final blank
  kind limit_kind = kind::max;
  double limit = 0;  // bytes, or percent when `percent`
  bool percent = false;
  // Rules over the history: the base build is the oldest of the last
  // `window` builds of `branch` (empty: the branch that check names).
  std::size_t window = 0;
  std::string branch;
};

// Where a budget text is malformed, and what was expected there.
struct budget_error {
  std::size_t line = 0;  // from 1; 0 when the text as a whole is at fault
  std::string expected;  // "max or growth after 'ROM'"
};

// Parses the text of a budget file. Blank lines and comments ("//" up to
// the end of the line, outside a quoted search text) are skipped. False at
// the first malformed line, and for a text without any rule: a budget that
// holds nothing would pass every build.
bool parse_budget(std::string_view text, std::vector<budget_rule>& rules,
                  budget_error& error);

enum class budget_read { ok, unreadable, malformed };

// Reads and parses the budget file at `path`. When the result is not ok,
// `message` names the file: "cannot read the budget file 'PATH'", or
// "PATH:LINE: expected ..." ("PATH: expected ..." for the file as a whole).
budget_read read_budget(const std::string& path,
                        std::vector<budget_rule>& rules, std::string& message);

}  // namespace morvek

#endif
