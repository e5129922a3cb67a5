#ifndef MORVEK_CI_OUTPUT_JUNIT_H
#define MORVEK_CI_OUTPUT_JUNIT_H

#include <ostream>
#include <string>

#include "ci/budget_check.h"
#include "ci/snapshot.h"

namespace morvek {

// The budget's rules as a JUnit XML report, which the test reports of
// GitLab (artifacts:reports:junit) and Jenkins (junit step) read: one
// testsuite named after the budget file, one testcase per rule (classname
// "morvek-ci.budget", the rule as written for its name, the budget file and
// the rule's line as `file` and `line`). A broken rule holds a <failure>
// with its figures, a skipped rule <skipped/> with the reason, a rule that
// holds its figure in <system-out>:
//   <testcase classname="morvek-ci.budget" name="RAM max 0x3000"
//             file="budget.txt" line="3">
//     <failure message="14164 &gt; 12288" type="memory-budget">...
// The testsuites and the testsuite count tests, failures, errors (always
// 0) and skipped rules. Text is escaped for XML 1.0: markup characters as
// entities, invalid UTF-8 replaced, control characters written as \xNN.
void print_junit(const build_snapshot& build, const budget_outcome& budget,
                 std::ostream& out);

// `text` as XML character data or an attribute value (see above).
std::string xml_escaped(const std::string& text);

}  // namespace morvek

#endif
