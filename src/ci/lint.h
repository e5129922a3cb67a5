#ifndef MORVEK_CI_LINT_H
#define MORVEK_CI_LINT_H

#include <string>
#include <vector>

#include "ci/lint_finding.h"

namespace morvek {

// The inputs of `morvek-ci lint`, as given on the command line.
struct lint_inputs {
  std::string type;
  std::string definition_path;
  std::string map_path;  // empty: the definition alone
  std::string eep_path;  // empty: none
  std::string elf_path;  // empty: no image; else needs map_path
};

enum class lint_status {
  done,          // the findings are complete
  unknown_type,  // the type keyword names no reader; `message` says so
  unreadable,    // an input cannot be opened (or the image matches
                 // nothing in the map); `message` names it
};

// Reads the inputs with Morvek's readers and collects what is probably
// wrong with them, in print order (sort_findings). Prints nothing.
lint_status run_lint(const lint_inputs& inputs,
                     std::vector<lint_finding>& findings, std::string& message);

// The type keyword nearest to `type` (by edit distance, ignoring case), or
// empty when none is near.
std::string nearest_type(const std::string& type);

}  // namespace morvek

#endif
