#ifndef MORVEK_CI_HISTORY_COMMAND_H
#define MORVEK_CI_HISTORY_COMMAND_H

#include <CLI/CLI.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ci/budget_check.h"
#include "ci/history_store.h"
#include "ci/snapshot.h"

namespace morvek {

// `morvek-ci history record|show|trend [--db STORE] ...`: the figures of
// builds over time, in an SQLite file (default morvek-history.sqlite) or on
// a PostgreSQL server (--db postgresql://...). Exit codes: 0 done, 2 wrong
// command line, 3 the document or the store cannot be used (nothing is
// recorded then), 5 the output cannot be written.
class history_command {
 public:
  explicit history_command(CLI::App& app);
  bool parsed() const { return command_->parsed(); }
  int run() const;

 private:
  int record() const;
  int show() const;
  int trend() const;
  // The builds of the branch (--last of them) from the store; an exit code.
  int read_builds(std::vector<history_build>& builds) const;

  CLI::App* command_;
  CLI::App* record_;
  CLI::App* show_;
  CLI::App* trend_;
  std::string db_ = "morvek-history.sqlite";
  std::string document_;
  std::string commit_;
  std::string branch_;
  std::string time_;
  std::vector<std::string> labels_;
  std::size_t last_ = 0;
  std::string format_ = "text";
  std::string output_;
};

// "2024-05-01T12:00:00Z" for `seconds` since 1970-01-01 00:00:00 UTC.
std::string utc_time_text(std::int64_t seconds);

// True when `text` is a UTC time as utc_time_text writes it.
bool is_utc_time_text(const std::string& text);

// Checks the rules over the history among `results` (those whose rule has
// a window) against the builds in the store at `location`: the base build
// is the oldest of the last `window` builds of the rule's branch, or of
// `branch` when the rule names none. A branch without builds skips the rule.
// False with `message` when the store cannot be read.
bool check_history_rules(const std::string& location, const std::string& branch,
                         const build_snapshot& now,
                         std::vector<rule_result>& results,
                         std::string& message);

}  // namespace morvek

#endif
