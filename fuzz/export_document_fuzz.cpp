// The export document reader of compare and check on each input as an
// export document; a document it takes is then compared with itself and
// with a fixed build, and checked against a budget, in every format.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ci/budget_check.h"
#include "ci/budget_parser.h"
#include "ci/snapshot.h"
#include "ci_fuzz_support.h"
#include "fuzz_support.h"

using morvek_fuzz::check;

namespace {

// Parsed once on first use and shared by every input. The rules mix ROM, RAM, SEGMENT and SEARCH
// limits, given as absolute values, percentages and growth. They include segment 7 and search "x",
// which neither fixed build has.
const std::vector<morvek::budget_rule>& budget_rules() {
  static const std::vector<morvek::budget_rule> rules = [] {
    std::vector<morvek::budget_rule> parsed;
    morvek::budget_error error;
    const bool ok = morvek::parse_budget(
        "ROM max 90%\nRAM max 0x3000\nSEGMENT 0 max 30%\nSEGMENT 7 max 1\n"
        "SEARCH \".text !.text.\" growth 256\nSEARCH \"x\" max 1%\n"
        "ROM growth 1%\nRAM growth 0\n",
        parsed, error);
    check(ok, "the fixed budget does not parse");
    return parsed;
  }();
  return rules;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string& path = morvek_fuzz::write_input(data, size);
  morvek::build_snapshot build;
  std::string message;
  // A rejected document must be named in single quotes, in a message of one line.
  if (!morvek::read_snapshot(path, build, message)) {
    check(message.find("'" + path + "'") != std::string::npos,
          "the message does not name the file");
    check(message.find('\n') == std::string::npos,
          "the message is not one line");
    return 0;
  }
  check(message.empty(), "a document that was read has a message");
  check(build.document == path, "the snapshot does not name its document");

  morvek::budget_outcome budget;
  budget.file = "budget.txt";
  // Checked against itself, every growth rule sees zero growth, and the comparison printers
  // compare the build with itself.
  budget.results = morvek::check_budget(budget_rules(), &build, build);
  morvek_fuzz::print_every_format(&build, build, &budget);
  // Against the fixed base, growth and shrinkage both appear, and segments or searches may be
  // missing on either side.
  budget.results =
      morvek::check_budget(budget_rules(), &morvek_fuzz::base_build(), build);
  morvek_fuzz::print_every_format(&morvek_fuzz::base_build(), build, &budget);
  // With no base, growth rules are skipped and print_every_format takes the check printer.
  budget.results = morvek::check_budget(budget_rules(), nullptr, build);
  morvek_fuzz::print_every_format(nullptr, build, &budget);
  return 0;
}
