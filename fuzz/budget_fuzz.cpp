// The budget file reader on each input as a budget file; the rules it takes
// are then checked against two builds, with and without the base, and
// printed in every format.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ci/budget_check.h"
#include "ci/budget_parser.h"
#include "ci_fuzz_support.h"
#include "fuzz_support.h"

using morvek_fuzz::check;

namespace {

// "PATH:LINE: expected ...", or "PATH: expected ..." for a file without a
// rule, on one line.
void check_message(const std::string& path, const std::string& message) {
  check(message.rfind(path, 0) == 0, "the message does not name the file");
  // at moves past the path. Either ": " follows directly, for a file without a rule, or a colon
  // and at least one digit come first. For "b.txt:12: expected a limit", at stops on the second
  // colon, at index 8.
  std::size_t at = path.size();
  if (message.compare(at, 2, ": ") != 0) {
    check(at < message.size() && message[at] == ':',
          "no line number after the file");
    const std::size_t digits_begin = ++at;
    while (at < message.size() && message[at] >= '0' && message[at] <= '9') {
      ++at;
    }
    check(at > digits_begin, "no line number after the file");
  }
  check(message.compare(at, 11, ": expected ") == 0,
        "the message does not say what was expected");
  check(message.find('\n') == std::string::npos, "the message is not one line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string& path = morvek_fuzz::write_input(data, size);
  std::vector<morvek::budget_rule> rules;
  std::string message;
  const morvek::budget_read result = morvek::read_budget(path, rules, message);
  // The input was just written to the scratch file, so a budget the reader cannot read is a
  // finding, not a bad input.
  check(result != morvek::budget_read::unreadable,
        "the budget file could not be read");
  // A malformed budget only has its message checked.
  if (result == morvek::budget_read::malformed) {
    check_message(path, message);
    return 0;
  }
  check(message.empty(), "a budget that was read has a message");
  check(!rules.empty(), "a budget without a rule was taken");

  // Starting at 0 requires the first rule's line to be at least 1. The strict comparison rejects
  // two rules on one line and rules out of order.
  std::size_t previous_line = 0;
  for (const morvek::budget_rule& rule : rules) {
    check(rule.line > previous_line, "rules are not in line order");
    previous_line = rule.line;
    check(std::isfinite(rule.limit) && rule.limit >= 0,
          "a limit is negative or not finite");
  }

  morvek::budget_outcome budget;
  budget.file = path;
  // With the base build given, every rule must get exactly one result, whatever its kind.
  budget.results = morvek::check_budget(rules, &morvek_fuzz::base_build(),
                                        morvek_fuzz::new_build());
  check(budget.results.size() == rules.size(), "a rule has no result");
  morvek_fuzz::print_every_format(&morvek_fuzz::base_build(),
                                  morvek_fuzz::new_build(), &budget);

  // Without a base, a growth rule has nothing to grow from and must come back skipped.
  budget.results =
      morvek::check_budget(rules, nullptr, morvek_fuzz::new_build());
  for (const morvek::rule_result& rule : budget.results) {
    check(rule.rule.limit_kind != morvek::budget_rule::kind::growth ||
              rule.outcome == morvek::rule_result::status::skipped,
          "a growth rule was checked without a base build");
  }
  // The base is null and a budget is given, so print_every_format takes the check printer instead
  // of the comparison.
  morvek_fuzz::print_every_format(nullptr, morvek_fuzz::new_build(), &budget);
  return 0;
}
