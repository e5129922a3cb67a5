#ifndef MORVEK_CI_LINT_COMMAND_H
#define MORVEK_CI_LINT_COMMAND_H

#include <CLI/CLI.hpp>

#include <string>

#include "ci/lint.h"

namespace morvek {

// `morvek-ci lint TYPE MEMDEF [MAP [EEP]] [--format text|json|github|gitlab]
// [--werror]`: prints the findings, one a line, the lint document, or the
// findings as GitHub workflow commands or a GitLab Code Quality report. Exit
// codes: 0 no error, 1 errors found (or warnings, with --werror), 2 wrong
// command line or unknown type, 3 an input cannot be read.
class lint_command {
 public:
  explicit lint_command(CLI::App& app);
  bool parsed() const { return command_->parsed(); }
  int run() const;

 private:
  CLI::App* command_;
  lint_inputs inputs_;
  std::string format_ = "text";
  bool werror_ = false;
};

// `morvek-ci init (--ld-script FILE | --elf FILE) [--type TYPE] [-o FILE]`:
// writes a first memory definition. Exit codes: 0 written (warnings on the
// error stream), 2 wrong command line or unknown type, 3 the input cannot
// be read or holds no memory, 5 the output cannot be written.
class init_command {
 public:
  explicit init_command(CLI::App& app);
  bool parsed() const { return command_->parsed(); }
  int run() const;

 private:
  CLI::App* command_;
  std::string ld_script_;
  std::string elf_;
  std::string type_ = "Orbo_mem32_unlimited";
  std::string output_;
};

}  // namespace morvek

#endif
