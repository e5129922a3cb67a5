/*
 * Implements the history subcommand. record reads an export document, turns it into a build with
 * figures, section details and labels, and stores it; show and trend read the builds of one branch
 * and hand them to the printers. The three subcommands share one set of option fields, which works
 * because exactly one of them is parsed per run. Each failing step returns an exit code through
 * fail, and record checks its options and the document before it opens the store.
 * check_history_rules uses the same store to compare the current build against past ones for rules
 * that have a window.
 */
#include "ci/history_command.h"

#include <ctime>
#include <iostream>
#include <map>
#include <sstream>

#include "ci/command_result.h"
#include "ci/history_output.h"
#include "ci/history_store.h"
#include "ci/text_file.h"

namespace morvek {

namespace {

// Gives record, show and trend the same --db option, all bound to the single db_ field.
void add_db_option(CLI::App* command, std::string& db) {
  command
      ->add_option("--db", db,
                   "the history: an SQLite file (default "
                   "morvek-history.sqlite) or postgresql://...")
      ->option_text("STORE");
}

// The "symbols" and "files" of each section of an export document, as JSON
// text, where it has them.
std::vector<history_build::detail> section_details(
    const nlohmann::json& document) {
  // The index kept with each detail is the section's position in the document's sections array;
  // entries that are not objects are skipped but still use up their index. Each present, non-null
  // "symbols" or "files" value becomes one compact JSON text with invalid UTF-8 replaced.
  std::vector<history_build::detail> details;
  const auto sections = document.find("sections");
  if (sections == document.end() || !sections->is_array()) return details;
  for (std::size_t i = 0; i < sections->size(); ++i) {
    const nlohmann::json& section = (*sections)[i];
    if (!section.is_object()) continue;
    for (const char* kind : {"symbols", "files"}) {
      const auto found = section.find(kind);
      if (found != section.end() && !found->is_null()) {
        details.push_back(
            {static_cast<std::int64_t>(i), kind,
             found->dump(-1, ' ', false,
                         nlohmann::json::error_handler_t::replace)});
      }
    }
  }
  return details;
}

// Opens the store for reading; the exit code of a failure, else kOk.
int open_for_reading(const std::string& db,
                     std::unique_ptr<history_store>& store) {
  std::string message;
  return open_history_store(db, false, store, message)
             ? kOk
             : fail(kInputUnusable, message);
}

}  // namespace

// Splits seconds into whole days and seconds within the day, moving a negative remainder into the
// previous day: -1 gives day -1 and rest 86399, printed as 1969-12-31T23:59:59Z.
std::string utc_time_text(std::int64_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Days to a civil date (Howard Hinnant's algorithm).
  days += 719468;
  // The shift by 719468 counts days from 0000-03-01, so each era begins in March and the leap day
  // falls at its end. For 0 seconds: era 4, doe 135080, yoe 369, doy 306, mp 10, so month 1, day 1
  // and year 1970.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe =
      (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char text[120];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ",
                static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day),
                static_cast<long long>(rest / 3600),
                static_cast<long long>(rest / 60 % 60),
                static_cast<long long>(rest % 60));
  return text;
}

// Checks the shape character by character, then the ranges: month 1 to 12, day 1 to 31, hour up to
// 23, minute up to 59 and second up to 60.
bool is_utc_time_text(const std::string& text) {
  const std::string shape = "dddd-dd-ddTdd:dd:ddZ";
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return false;
  }
  // number(at) reads the two characters at at and at+1, which the shape check has already shown to
  // be digits.
  const auto number = [&text](std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
  };
  return number(5) >= 1 && number(5) <= 12 && number(8) >= 1 &&
         number(8) <= 31 && number(11) <= 23 && number(14) <= 59 &&
         number(17) <= 60;
}

history_command::history_command(CLI::App& app)
    : command_(app.add_subcommand(
          "history", "Record builds' memory figures and show them over time")) {
  // Exactly one of record, show and trend must be given, which run relies on when it falls through
  // to trend.
  command_->require_subcommand(1);
  record_ = command_->add_subcommand(
      "record", "Store the figures of an export document in the history");
  record_->add_option("DOC", document_, "export document (JSON)")->required();
  record_->add_option("--commit", commit_, "the build's commit")->required();
  record_->add_option("--branch", branch_, "the build's branch")->required();
  record_
      ->add_option("--time", time_,
                   "when the build was made, UTC, 2024-05-01T12:00:00Z "
                   "(default: now)")
      ->option_text("T");
  record_->add_option("--label", labels_, "a label of the build: KEY=VALUE")
      ->option_text("K=V");
  add_db_option(record_, db_);

  show_ = command_->add_subcommand("show", "List the builds of a branch");
  trend_ = command_->add_subcommand(
      "trend", "Chart RAM, ROM, segments and searches over the builds");
  // show and trend each register their own --branch, --last and --db, bound to the same fields, so
  // read_builds serves both.
  for (CLI::App* command : {show_, trend_}) {
    command->add_option("--branch", branch_, "the branch")->required();
    command->add_option("--last", last_, "only the newest N builds")
        ->option_text("N");
    add_db_option(command, db_);
  }
  show_->add_option("--format", format_, "text (default) or json")
      ->check(CLI::IsMember({"text", "json"}));
  // trend shares format_ with show, whose default is "text"; trend draws SVG for anything but
  // "html", so that default still gives SVG.
  trend_->add_option("--format", format_, "svg (default) or html")
      ->check(CLI::IsMember({"svg", "html"}))
      ->default_str("svg");
  trend_
      ->add_option("-o,--output", output_,
                   "write to FILE instead of standard output")
      ->option_text("FILE");
}

int history_command::run() const {
  if (record_->parsed()) return record();
  if (show_->parsed()) return show();
  return trend();
}

int history_command::record() const {
  history_build build;
  build.commit = commit_;
  build.branch = branch_;
  // Both options are required, but an empty value such as --commit "" still passes that check, so
  // it is tested here.
  if (commit_.empty() || branch_.empty()) {
    return fail(kUsage, "--commit and --branch need a value");
  }
  // Without --time the build is stamped with the current time; a given value must have the shape
  // utc_time_text writes.
  build.time = time_.empty() ? utc_time_text(std::time(nullptr)) : time_;
  if (!is_utc_time_text(build.time)) {
    return fail(kUsage, "--time '" + time_ +
                            "' is not a UTC time such as 2024-05-01T12:00:00Z");
  }
  // The map orders labels by key and keeps the last value of a repeated key. The split is at the
  // first '=', so a=b=c gives key a with value b=c, k= gives an empty value, and =v is refused.
  std::map<std::string, std::string> labels;
  for (const std::string& label : labels_) {
    const std::size_t equals = label.find('=');
    if (equals == std::string::npos || equals == 0) {
      return fail(kUsage, "--label '" + label + "' is not KEY=VALUE");
    }
    labels[label.substr(0, equals)] = label.substr(equals + 1);
  }
  build.labels.assign(labels.begin(), labels.end());

  std::string message;
  nlohmann::json document;
  // The document and its figures are read before the store is opened, so an unusable document
  // leaves the store untouched.
  if (!read_document(document_, document, message) ||
      !snapshot_from_document(document, build.figures, message)) {
    return fail(kInputUnusable, message);
  }
  build.details = section_details(document);

  std::unique_ptr<history_store> store;
  if (!open_history_store(db_, true, store, message) ||
      !store->record(build, message)) {
    return fail(kInputUnusable, message);
  }
  return kOk;
}

// last_ goes to the store unchanged as the count of newest builds wanted.
int history_command::read_builds(std::vector<history_build>& builds) const {
  std::unique_ptr<history_store> store;
  const int code = open_for_reading(db_, store);
  if (code != kOk) return code;
  std::string message;
  if (!store->builds(branch_, last_, builds, message)) {
    return fail(kInputUnusable, message);
  }
  return kOk;
}

int history_command::show() const {
  std::vector<history_build> builds;
  const int code = read_builds(builds);
  if (code != kOk) return code;
  std::ostringstream text = report_stream();
  if (format_ == "json") {
    print_history_json(branch_, builds, text);
  } else {
    print_history_text(branch_, builds, text);
  }
  // show passes an empty path to write_output, as it has no -o option of its own.
  return write_output(text.str(), std::string());
}

int history_command::trend() const {
  std::vector<history_build> builds;
  const int code = read_builds(builds);
  if (code != kOk) return code;
  std::ostringstream text = report_stream();
  if (format_ == "html") {
    print_trend_html(branch_, builds, text);
  } else {
    print_trend_svg(branch_, builds, text);
  }
  return write_output(text.str(), output_);
}

// Rules without a window keep their result untouched. For each other rule, the base is the front
// of the builds the store returns for the rule's window. A rule with no branch or no builds gets a
// note and keeps its result. A store failure returns false at once, leaving the results of earlier
// rules already updated.
bool check_history_rules(const std::string& location, const std::string& branch,
                         const build_snapshot& now,
                         std::vector<rule_result>& results,
                         std::string& message) {
  std::unique_ptr<history_store> store;
  if (!open_history_store(location, false, store, message)) return false;
  for (rule_result& result : results) {
    const budget_rule rule = result.rule;
    if (rule.window == 0) continue;
    const std::string& name = rule.branch.empty() ? branch : rule.branch;
    if (name.empty()) {
      result.note = "no branch: name it in the rule or with --branch";
      continue;
    }
    std::vector<history_build> builds;
    if (!store->builds(name, rule.window, builds, message)) return false;
    if (builds.empty()) {
      result.note = "no build of " + name + " in the history";
      continue;
    }
    // The copy with window 0 goes to check_budget as a plain rule against the base figures; the
    // original rule is put back afterwards so the result still shows its window.
    budget_rule growth = rule;
    growth.window = 0;
    result = check_budget({growth}, &builds.front().figures, now).front();
    result.rule = rule;
  }
  return true;
}

}  // namespace morvek
