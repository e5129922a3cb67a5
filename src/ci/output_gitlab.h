#ifndef MORVEK_CI_OUTPUT_GITLAB_H
#define MORVEK_CI_OUTPUT_GITLAB_H

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "ci/ci_finding.h"

namespace morvek {

// GitLab's Code Quality report (artifacts:reports:codequality): a JSON
// array with one issue per finding, in the order given:
//   [{"description": "RAM max 0x3000: 14164 > 12288",
//     "check_name": "memory-budget", "fingerprint": "6f0c...",
//     "severity": "major",
//     "location": {"path": "budget.txt", "lines": {"begin": 3}}}]
// Severity: an error is "major", a warning "minor", a note "info". A
// finding about a whole file stands at line 1. The fingerprint, by which
// GitLab tells a new issue from one the base branch had, is a hash of the
// check, the file and the finding's identity (with a count where these
// repeat): it stays while the finding does, whatever its figures and line.
void print_gitlab_code_quality(const std::vector<ci_finding>& findings,
                               std::ostream& out);

// The 64-bit FNV-1a hash of `text`, the same on every platform.
std::uint64_t fnv1a_64(std::string_view text);

}  // namespace morvek

#endif
