/*
 * Checks each budget rule against a build snapshot and gives each rule an outcome, a value and
 * possibly a note. `subject_figures` picks the usage figures for the rule's subject.
 * `check_budget` first settles the rules it cannot check (history windows, growth without a base,
 * a missing subject), then computes a max value or a growth value. One final comparison with the
 * limit marks any computed value above it as broken. `broken_rules` counts the broken outcomes.
 */
#include "ci/budget_check.h"

#include <limits>

namespace morvek {

namespace {

// Stays as the value of skipped rules and of rules whose subject is missing; those outcomes are
// already set, so the limit test never sees it.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// The figures of the rule's subject in `build`; false when the build has no
// such segment or search.
bool subject_figures(const budget_rule& rule, const build_snapshot& build,
                     usage_figures& figures) {
  switch (rule.what) {
    case budget_rule::subject::ram:
      figures = build.ram;
      return true;
    case budget_rule::subject::rom:
      figures = build.rom;
      return true;
    case budget_rule::subject::segment:
      if (rule.segment >= build.segments.size()) return false;
      figures = build.segments[rule.segment];
      return true;
    case budget_rule::subject::search:
      for (const search_figures& search : build.searches) {
        // The parser stores `search_name` of the quoted text, so both sides are compared in the
        // same form; the first matching search wins.
        if (search_name(search.text) != rule.search) continue;
        figures = search.of_rom(build.rom.used);
        return true;
      }
      return false;
  }
  return false;
}

std::string missing_note(const budget_rule& rule, const char* build) {
  if (rule.what == budget_rule::subject::segment) {
    return "no segment " + std::to_string(rule.segment) + " in the " + build +
           " build";
  }
  return "no search \"" + rule.search + "\" in the " + build + " build";
}

}  // namespace

std::vector<rule_result> check_budget(const std::vector<budget_rule>& rules,
                                      const build_snapshot* base,
                                      const build_snapshot& now) {
  std::vector<rule_result> results;
  for (const budget_rule& rule : rules) {
    rule_result result;
    result.rule = rule;
    result.value = kMissing;
    usage_figures after;
    // Tested first, so a history rule is skipped even when no base build is given.
    if (rule.window > 0) {
      result.outcome = rule_result::status::skipped;
      result.note = "a rule over the history needs check --history";
    } else if (rule.limit_kind == budget_rule::kind::growth &&
               base == nullptr) {
      result.outcome = rule_result::status::skipped;
      result.note = "growth needs a base build";
    } else if (!subject_figures(rule, now, after)) {
      result.outcome = rule_result::status::broken;
      result.note = missing_note(rule, "new");
    } else if (rule.limit_kind == budget_rule::kind::max) {
      result.value = rule.percent ? after.percent : after.used;
      result.after = after.used;
      // The percent value still comes from `after.percent`; the note only explains it.
      if (rule.percent && after.total == 0) result.note = "the total is 0";
    } else {
      // A segment or search that the base build lacks grows from 0.
      usage_figures before;
      // `base` is non-null here, since a growth rule without a base was skipped above.
      if (!subject_figures(rule, *base, before)) before = usage_figures();
      result.before = before.used;
      result.after = after.used;
      // Negative when the subject shrank, which passes any non-negative limit.
      const double change = after.used - before.used;
      if (!rule.percent) {
        result.value = change;
      } else if (before.used != 0) {
        // For example, 1000 bytes before and 1010 after give a change of 10 and a value of 1
        // (percent).
        result.value = change * 100.0 / before.used;
      } else {
        // Growth from 0 bytes is infinite and breaks any finite limit; staying at 0 counts as no
        // growth.
        result.value =
            change > 0 ? std::numeric_limits<double>::infinity() : 0.0;
      }
    }
    // Written as a negated `<=` so a NaN value also counts as broken; value 91 against limit 90 is
    // broken, 90 is not.
    if (result.outcome == rule_result::status::ok &&
        !(result.value <= rule.limit)) {
      result.outcome = rule_result::status::broken;
    }
    results.push_back(std::move(result));
  }
  return results;
}

std::size_t broken_rules(const std::vector<rule_result>& results) {
  std::size_t broken = 0;
  for (const rule_result& result : results) {
    if (result.outcome == rule_result::status::broken) ++broken;
  }
  return broken;
}

}  // namespace morvek
