#ifndef MORVEK_FUZZ_CI_FUZZ_SUPPORT_H
#define MORVEK_FUZZ_CI_FUZZ_SUPPORT_H

#include "ci/budget_check.h"
#include "ci/snapshot.h"

namespace morvek_fuzz {

// Two builds to check budgets against: the base with two segments and three
// searches, the new one grown, with a segment and a search fewer and a
// percentage that is not a number.
const morvek::build_snapshot& base_build();
const morvek::build_snapshot& new_build();

// Prints the comparison of `base` and `now` and, when given, the budget, in
// every format, and checks that the JSON format is a JSON document. With a
// budget and no base, prints the check of `now` instead. Then the formats
// for CI systems and the metrics of `now`: the Code Quality report must be
// JSON, the JUnit report UTF-8 without control characters but the line
// feed, the metrics UTF-8.
void print_every_format(const morvek::build_snapshot* base,
                        const morvek::build_snapshot& now,
                        const morvek::budget_outcome* budget);

}  // namespace morvek_fuzz

#endif
