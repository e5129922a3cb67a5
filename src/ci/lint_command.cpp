/*
 * Wires the `lint` and `init` subcommands into a CLI11 app and turns their results into exit
 * codes. Each constructor registers its options, bound to the object's own fields, and run() acts
 * on those fields once parsing has filled them. lint's run() checks the --elf/MAP pairing, gets
 * the findings from run_lint, renders them in the chosen format on standard output, and derives
 * the exit code from the error and warning counts. init's run() resolves the map type, builds a
 * plan from either a linker script or an ELF image, and writes the definition, sending the
 * writer's warnings to the error stream. Every failure returns through fail with one of the status
 * constants.
 */
#include "ci/lint_command.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "ci/ci_finding.h"
#include "ci/command_result.h"
#include "ci/export_document.h"
#include "ci/init_memdef.h"
#include "ci/output_github.h"
#include "ci/output_gitlab.h"

namespace morvek {

namespace {

// Gives JSON null for an empty path and the path string otherwise, so an optional file that was
// not given shows as null in the document's inputs rather than as "".
nlohmann::ordered_json path_or_null(const std::string& path) {
  return path.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(path);
}

}  // namespace

// The subcommand object belongs to `app`. Its options write straight into inputs_, format_ and
// werror_ while CLI11 parses, so those fields must stay where they are until run() has read them.
lint_command::lint_command(CLI::App& app)
    : command_(app.add_subcommand(
          "lint",
          "Tell what is probably wrong with a memory definition and a map")) {
  // CLI11 assigns positional arguments in the order they are added, so the order TYPE, MEMDEF,
  // MAP, EEP is the command-line order, and an EEP file can only be given after a MAP.
  command_
      ->add_option("TYPE", inputs_.type,
                   "map type: Vexa, Orbo, Orbo_mem32_unlimited, Quil, Zild")
      ->required();
  command_
      ->add_option("MEMDEF", inputs_.definition_path, "memory definition file")
      ->required();
  command_->add_option("MAP", inputs_.map_path,
                       "linker map file (optional: the definition alone)");
  command_->add_option("EEP", inputs_.eep_path,
                       "EEPROM project source file (optional)");
  // IsMember rejects any other value at parse time, so by run() format_ is one of these four and
  // the final else there only ever sees "text".
  command_
      ->add_option("--format", format_,
                   "text (default) or json; for a CI system github (workflow "
                   "commands) or gitlab (Code Quality report)")
      ->check(CLI::IsMember({"text", "json", "github", "gitlab"}));
  command_
      ->add_option("--elf", inputs_.elf_path,
                   "the linked ELF image of the map: check that the two come "
                   "from the same link")
      ->option_text("IMAGE");
  command_->add_flag("--werror", werror_, "treat warnings as errors");
}

int lint_command::run() const {
  // The image is compared with the sections of the map, so --elf without MAP is refused as a usage
  // error before any file is read.
  if (!inputs_.elf_path.empty() && inputs_.map_path.empty()) {
    return fail(kUsage, "lint --elf IMAGE needs the MAP of the image");
  }
  std::vector<lint_finding> findings;
  std::string message;
  // findings are used only on `done`. Both other statuses return at once with run_lint's message
  // and a usage or input exit code.
  switch (run_lint(inputs_, findings, message)) {
    case lint_status::done:
      break;
    case lint_status::unknown_type:
      return fail(kUsage, message);
    case lint_status::unreadable:
      return fail(kInputUnusable, message);
  }
  // The document repeats the inputs as given, so a consumer of the JSON can tell which files the
  // findings refer to.
  if (format_ == "json") {
    nlohmann::ordered_json inputs = {
        {"type", inputs_.type},
        {"memory_definition", inputs_.definition_path},
        {"map", path_or_null(inputs_.map_path)},
        {"eeprom_project", path_or_null(inputs_.eep_path)}};
    // As in export --elf: present only when an image was given.
    if (!inputs_.elf_path.empty()) inputs["elf"] = inputs_.elf_path;
    std::cout << document_text(lint_document(inputs, findings));
  } else if (format_ == "github") {
    print_github_commands(lint_ci_findings(findings), std::cout);
  } else if (format_ == "gitlab") {
    print_gitlab_code_quality(lint_ci_findings(findings), std::cout);
  } else {
    print_findings(findings, std::cout);
  }
  // The flush comes before the stream test so that a write failure still held in the buffer shows
  // in the stream state, such as a full disk or a closed pipe.
  std::cout << std::flush;
  if (!std::cout) {
    return fail(kOutputUnwritable, "cannot write standard output");
  }
  // Notes never change the exit code. For example, 0 errors and 2 warnings give kOk, and they give
  // kLintErrors only with --werror.
  const lint_counts counts = count_findings(findings);
  return counts.errors > 0 || (werror_ && counts.warnings > 0) ? kLintErrors
                                                               : kOk;
}

init_command::init_command(CLI::App& app)
    : command_(app.add_subcommand(
          "init",
          "Write a first memory definition from a linker script or "
          "an image")) {
  CLI::Option* script =
      command_
          ->add_option("--ld-script", ld_script_,
                       "GNU ld linker script: the regions of its MEMORY "
                       "block")
          ->option_text("FILE");
  CLI::Option* elf = command_
                         ->add_option("--elf", elf_,
                                      "ELF image: its allocated sections, "
                                      "when no script is at hand")
                         ->option_text("FILE");
  // Each option excludes the other, so CLI11 refuses a command line that gives both. run()
  // therefore sees at most one of ld_script_ and elf_ filled.
  script->excludes(elf);
  elf->excludes(script);
  command_->add_option("--type", type_,
                       "the map type the definition is for (default "
                       "Orbo_mem32_unlimited)");
  command_
      ->add_option("-o,--output", output_,
                   "write to FILE instead of standard output")
      ->option_text("FILE");
}

// type is filled only when the keyword is known. An unknown one is a usage error, with
// nearest_type's suggestion appended when it finds one.
int init_command::run() const {
  map_type_traits type;
  if (!traits_of_type(type_, type)) {
    std::string message = "unknown map type '" + type_ + "'";
    const std::string nearest = nearest_type(type_);
    if (!nearest.empty()) message += "; did you mean '" + nearest + "'?";
    return fail(kUsage, message);
  }
  init_plan plan;
  std::string message;
  if (!ld_script_.empty()) {
    // istreambuf_iterator reads through the stream buffer and leaves the stream state alone, so
    // the test after reading catches a file that could not be opened.
    std::ifstream file(ld_script_, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if (!file) return fail(kInputUnusable, "cannot read '" + ld_script_ + "'");
    ld_script script;
    if (!parse_ld_script(text, script, message)) {
      return fail(kInputUnusable, ld_script_ + ": " + message);
    }
    plan = plan_from_ld_script(script, ld_script_);
  } else if (!elf_.empty()) {
    std::vector<elf_block> blocks;
    if (!read_elf_blocks(elf_, blocks, message)) {
      return fail(kInputUnusable, message);
    }
    // An image that reads without error but has no allocated section would give an empty plan, so
    // it is refused as unusable input.
    if (blocks.empty()) {
      return fail(kInputUnusable, "'" + elf_ + "' has no allocated section");
    }
    plan = plan_from_elf(blocks, elf_);
  } else {
    return fail(kUsage, "init needs --ld-script FILE or --elf FILE");
  }

  // The definition is built in memory first. Its warnings go to the error stream before the text
  // is written, so they never mix into the written definition.
  std::ostringstream text = report_stream();
  for (const std::string& warning : write_memory_definition(plan, type, text)) {
    std::cerr << "morvek-ci: warning: " << warning << std::endl;
  }
  return write_output(text.str(), output_);
}

}  // namespace morvek
