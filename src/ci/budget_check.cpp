#include "ci/budget_check.h"

#include <limits>

namespace morvek {

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// True when `pattern` matches the whole of `text`: "*" any run of
// characters, "?" one. Backtracks only to the last "*", so it takes time
// linear in the product of the lengths at worst.
bool glob_match(const std::string& pattern, const std::string& text) {
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = std::string::npos;
  std::size_t resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The bytes of the symbols of a name, or of the files a pattern matches, in
// every placed section; false when there is none.
bool part_bytes(const budget_rule& rule, const build_snapshot& build,
                double& bytes) {
  const bool symbol = rule.what == budget_rule::subject::symbol;
  bool found = false;
  bytes = 0;
  for (const section_figures& section : build.sections) {
    for (const part_figures& part : symbol ? section.symbols : section.files) {
      if (symbol ? part.name == rule.name : glob_match(rule.name, part.name)) {
        found = true;
        bytes += part.size;
      }
    }
  }
  return found;
}

// The figures of the rule's subject in `build`; false when the build has no
// such segment, search, symbol or file.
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
        if (search_name(search.text) != rule.search) continue;
        figures = search.of_rom(build.rom.used);
        return true;
      }
      return false;
    case budget_rule::subject::symbol:
    case budget_rule::subject::file:
      figures = usage_figures();
      figures.percent = kMissing;
      return build.has_image && part_bytes(rule, build, figures.used);
  }
  return false;
}

std::string missing_note(const budget_rule& rule,
                         const build_snapshot& snapshot, const char* build) {
  const bool part = rule.what == budget_rule::subject::symbol ||
                    rule.what == budget_rule::subject::file;
  if (part && !snapshot.has_image) {
    return std::string("the ") + build +
           " build was exported without --elf: no symbols or files";
  }
  if (rule.what == budget_rule::subject::symbol) {
    return "no symbol \"" + rule.name + "\" in the " + build + " build";
  }
  if (rule.what == budget_rule::subject::file) {
    return "no file matches \"" + rule.name + "\" in the " + build + " build";
  }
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
    if (rule.window > 0) {
      result.outcome = rule_result::status::skipped;
      result.note = "a rule over the history needs check --history";
    } else if (rule.limit_kind == budget_rule::kind::growth &&
               base == nullptr) {
      result.outcome = rule_result::status::skipped;
      result.note = "growth needs a base build";
    } else if (!subject_figures(rule, now, after)) {
      result.outcome = rule_result::status::broken;
      result.note = missing_note(rule, now, "new");
    } else if (rule.limit_kind == budget_rule::kind::growth &&
               rule.what == budget_rule::subject::file && !base->has_image) {
      result.outcome = rule_result::status::broken;
      result.note = missing_note(rule, *base, "base");
    } else if (rule.limit_kind == budget_rule::kind::max) {
      result.value = rule.percent ? after.percent : after.used;
      result.after = after.used;
      if (rule.percent && after.total == 0) result.note = "the total is 0";
    } else {
      // A segment or search that the base build lacks grows from 0.
      usage_figures before;
      if (!subject_figures(rule, *base, before)) before = usage_figures();
      result.before = before.used;
      result.after = after.used;
      const double change = after.used - before.used;
      if (!rule.percent) {
        result.value = change;
      } else if (before.used != 0) {
        result.value = change * 100.0 / before.used;
      } else {
        result.value =
            change > 0 ? std::numeric_limits<double>::infinity() : 0.0;
      }
    }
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
