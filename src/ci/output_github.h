#ifndef MORVEK_CI_OUTPUT_GITHUB_H
#define MORVEK_CI_OUTPUT_GITHUB_H

#include <ostream>
#include <vector>

#include "ci/ci_finding.h"

namespace morvek {

// GitHub Actions' workflow commands, one line per finding, which the
// runner turns into annotations of the job and of the file:
//   ::error file=budget.txt,line=3,title=Memory budget broken::RAM max ...
//   ::error file=app.memdef,line=2,col=1,title=unknown-keyword::'PROGAM' ...
//   ::warning file=app.map,title=Section left out of the report::'x' ...
// An error, warning or notice by the finding's level. In the properties
// %, CR, LF, ':' and ',' are escaped (%25, %0D, %0A, %3A, %2C), in the
// message %, CR and LF, as the runner reads them.
void print_github_commands(const std::vector<ci_finding>& findings,
                           std::ostream& out);

}  // namespace morvek

#endif
