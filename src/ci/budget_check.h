#ifndef MORVEK_CI_BUDGET_CHECK_H
#define MORVEK_CI_BUDGET_CHECK_H

#include <cstddef>
#include <string>
#include <vector>

#include "ci/budget_parser.h"
#include "ci/snapshot.h"

namespace morvek {

struct rule_result {
  enum class status { ok, broken, skipped };

  budget_rule rule;
  status outcome = status::ok;
  // The figure held against the limit: bytes or percent as the rule's limit
  // is (for growth, the change). Not a number when it does not exist.
  double value = 0;
  // Growth rules: the used bytes of the base and the new build.
  double before = 0;
  double after = 0;
  // Why the rule could not be checked (a missing segment or search, no base
  // build); empty otherwise.
  std::string note;
};

// Checks every rule against `now`, growth rules against the change from
// `base`. Without a base build growth rules are skipped, and so are rules
// over the history (check_history_rules, history_command.h, checks them).
std::vector<rule_result> check_budget(const std::vector<budget_rule>& rules,
                                      const build_snapshot* base,
                                      const build_snapshot& now);

std::size_t broken_rules(const std::vector<rule_result>& results);

// The budget file and the outcome of each of its rules.
struct budget_outcome {
  std::string file;
  std::vector<rule_result> results;
};

}  // namespace morvek

#endif
