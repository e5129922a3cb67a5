/*
 * Turns a --format name into a CI format and prints the run's outcome in it. junit and gitlab
 * write only the budget's rules; github joins the budget findings with the audit's findings into
 * one list of workflow commands.
 */
#include "ci/ci_output.h"

#include "ci/ci_finding.h"
#include "ci/output_github.h"
#include "ci/output_gitlab.h"
#include "ci/output_junit.h"

namespace morvek {

// The name must match exactly; for any other name `format` is left as the caller set it.
bool ci_format_named(const std::string& name, ci_format& format) {
  if (name == "junit") {
    format = ci_format::junit;
  } else if (name == "github") {
    format = ci_format::github;
  } else if (name == "gitlab") {
    format = ci_format::gitlab;
  } else {
    return false;
  }
  return true;
}

bool needs_budget(ci_format format) { return format != ci_format::github; }

void print_ci_output(ci_format format, const build_snapshot& now,
                     const budget_outcome& budget, std::ostream& out) {
  switch (format) {
    case ci_format::junit:
      print_junit(now, budget, out);
      return;
    case ci_format::github: {
      // Budget findings come first, then the audit's findings, which are moved in rather than
      // copied.
      std::vector<ci_finding> findings = budget_findings(budget);
      for (ci_finding& finding : audit_findings(now)) {
        findings.push_back(std::move(finding));
      }
      print_github_commands(findings, out);
      return;
    }
    case ci_format::gitlab:
      print_gitlab_code_quality(budget_findings(budget), out);
      return;
  }
}

}  // namespace morvek
