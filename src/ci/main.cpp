// morvek-ci: Morvek's analysis for CI pipelines. `export` writes the report
// as JSON or CSV, with an audit of what the report leaves unexplained;
// `compare` shows what changed between two exports; `check` holds one
// export against a memory budget; `metrics` gives one export's figures to
// a metrics system; `html` draws a build, or the change between two
// exports, as a self-contained page, and `svg` (or `html --format svg`) the
// memory map alone; `lint` tells what is probably wrong with the inputs,
// `init` writes a first memory definition and `history` keeps builds'
// figures over time. Output goes to standard output, each failure to the
// error stream as one line, and so does export's note on a map in which no
// section was placed.

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "ci/analysis.h"
#include "ci/budget_check.h"
#include "ci/budget_parser.h"
#include "ci/ci_output.h"
#include "ci/compare_output.h"
#include "ci/command_result.h"
#include "ci/comparison.h"
#include "ci/export_document.h"
#include "ci/history_command.h"
#include "ci/image_document.h"
#include "ci/lint_command.h"
#include "ci/output_openmetrics.h"
#include "ci/picture_command.h"
#include "ci/snapshot.h"
#include "common/binary_streams.h"

using namespace morvek;

namespace {

struct export_options {
  analysis_inputs inputs;
  std::string format = "json";
  std::string output;
  std::string elf;                 // empty: no image
  std::string table = "sections";  // the CSV table
};

struct compare_options {
  std::string base;
  std::string now;
  std::string format = "text";
  std::string budget;  // empty: no budget
  std::size_t top = kDefaultTop;
  bool allow_empty = false;
};

struct check_options {
  std::string now;
  std::string budget;
  std::string history;  // empty: rules over the history are skipped
  std::string branch;
  std::string format = "text";
  bool allow_empty = false;
};

struct metrics_options {
  std::string document;
  std::string format = "openmetrics";
  std::vector<std::string> labels;  // NAME=VALUE
  std::string output;
  bool allow_empty = false;
};

struct picture_options {
  std::vector<std::string> inputs;  // TYPE MEMDEF MAP [EEP], or NEW
  std::string base;                 // empty: one build
  std::string format = "html";      // or "svg"
  std::string budget;               // empty: no budget
  std::string elf;                  // empty: no image
  std::string output;
  bool allow_empty = false;
};

// The format that --format names (its values are checked when parsed).
report_format format_named(const std::string& name) {
  if (name == "markdown") return report_format::markdown;
  if (name == "json") return report_format::json;
  return report_format::text;
}

// Reads the export document at `path`. A build in which the reader placed
// no section would pass every budget and make a comparison show every
// figure falling to 0, so it is refused unless `allow_empty`.
int read_build(const std::string& path, bool allow_empty, build_snapshot& build,
               nlohmann::json* document = nullptr) {
  std::string message;
  if (!read_snapshot(path, build, message, document)) {
    return fail(kInputUnusable, message);
  }
  if (!build.has_sections && !allow_empty) {
    return fail(kInputUnusable,
                "'" + path +
                    "' places no section: a wrong map type, a map that is not "
                    "the section listing, or an empty map (--allow-empty "
                    "accepts it)");
  }
  return kOk;
}

// Reads the budget file at `path` and checks its rules against `now` (and
// `base`); the exit code of a failure, else kOk.
int check_budget_file(const std::string& path, const build_snapshot* base,
                      const build_snapshot& now, budget_outcome& budget) {
  budget.file = path;
  std::vector<budget_rule> rules;
  std::string message;
  switch (read_budget(path, rules, message)) {
    case budget_read::ok:
      budget.results = check_budget(rules, base, now);
      return kOk;
    case budget_read::unreadable:
      return fail(kInputUnusable, message);
    case budget_read::malformed:
      return fail(kBudgetMalformed, message);
  }
  return kInputUnusable;
}

// Appends `markdown` to the file that GITHUB_STEP_SUMMARY names, where
// GitHub Actions shows it on the run's summary page; nothing without it.
int append_step_summary(const std::string& markdown) {
  const char* path = std::getenv("GITHUB_STEP_SUMMARY");
  if (path == nullptr || *path == '\0') return kOk;
  std::ofstream file(path, std::ios::binary | std::ios::app);
  file << markdown;
  file.close();
  return file ? kOk
              : fail(kOutputUnwritable, "cannot append to the step summary '" +
                                            std::string(path) + "'");
}

// The output of compare or check in a CI system's format: `markdown`, the
// report as markdown, goes to GitHub's step summary first.
int print_for_ci(ci_format format, const build_snapshot& now,
                 const budget_outcome& budget, const std::string& markdown,
                 std::ostream& text) {
  if (format == ci_format::github) {
    const int code = append_step_summary(markdown);
    if (code != kOk) return code;
  }
  print_ci_output(format, now, budget, text);
  return kOk;
}

// Writes the printed report; then a broken budget rule makes the exit code.
int write_report_and_judge(const std::ostringstream& text,
                           const budget_outcome& budget) {
  const int code = write_output(text.str(), std::string());
  if (code != kOk) return code;
  return broken_rules(budget.results) == 0 ? kOk : kBudgetBroken;
}

int run_export(const export_options& options) {
  if (options.table != "sections" &&
      (options.format != "csv" || options.elf.empty())) {
    return fail(kUsage, "--table " + options.table +
                            " needs --format csv and --elf IMAGE");
  }
  analysis result;
  image_analysis image;
  std::string message;
  if (!run_analysis(options.inputs, result, message)) {
    return fail(kInputUnusable, message);
  }
  const bool has_image = !options.elf.empty();
  if (has_image && !analyze_image(result, options.elf, image, message)) {
    return fail(kInputUnusable, message);
  }
  std::ostringstream text = report_stream();
  if (options.table == "symbols") {
    write_symbol_csv(result, image, text);
  } else if (options.table == "files") {
    write_file_csv(result, image, text);
  } else if (options.format == "csv") {
    write_csv(result, text);
  } else {
    text << (has_image
                 ? image_document_text(result, image, export_document(result))
                 : document_text(export_document(result)));
  }
  const int code = write_output(text.str(), options.output);
  // Morvek prints nothing for such a map; the document says it, and so does
  // the error stream, where a pipeline's log shows it.
  if (code == kOk && !result.has_sections) {
    std::cerr << "morvek-ci: " << no_section_note(result) << std::endl;
  }
  return code;
}

int run_compare(const compare_options& options) {
  ci_format system;
  const bool for_ci = ci_format_named(options.format, system);
  if (for_ci && needs_budget(system) && options.budget.empty()) {
    return fail(kUsage, "--format " + options.format + " needs --budget");
  }
  build_snapshot base;
  build_snapshot now;
  int code = read_build(options.base, options.allow_empty, base);
  if (code == kOk) code = read_build(options.now, options.allow_empty, now);
  if (code != kOk) return code;
  budget_outcome budget;
  const bool has_budget = !options.budget.empty();
  if (has_budget) {
    code = check_budget_file(options.budget, &base, now, budget);
    if (code != kOk) return code;
  }
  const build_comparison comparison = compare_builds(base, now, options.top);
  const budget_outcome* rules = has_budget ? &budget : nullptr;
  std::ostringstream text = report_stream();
  if (for_ci) {
    std::ostringstream markdown = report_stream();
    print_comparison(comparison, rules, report_format::markdown, markdown);
    code = print_for_ci(system, now, budget, markdown.str(), text);
    if (code != kOk) return code;
  } else {
    print_comparison(comparison, rules, format_named(options.format), text);
  }
  return write_report_and_judge(text, budget);
}

int run_check(const check_options& options) {
  build_snapshot build;
  int code = read_build(options.now, options.allow_empty, build);
  if (code != kOk) return code;
  budget_outcome budget;
  code = check_budget_file(options.budget, nullptr, build, budget);
  if (code != kOk) return code;
  std::string message;
  if (!options.history.empty() &&
      !check_history_rules(options.history, options.branch, build,
                           budget.results, message)) {
    return fail(kInputUnusable, message);
  }
  std::ostringstream text = report_stream();
  ci_format system;
  if (ci_format_named(options.format, system)) {
    std::ostringstream markdown = report_stream();
    print_check(build, budget, report_format::markdown, markdown);
    code = print_for_ci(system, build, budget, markdown.str(), text);
    if (code != kOk) return code;
  } else {
    print_check(build, budget, format_named(options.format), text);
  }
  return write_report_and_judge(text, budget);
}

int run_metrics(const metrics_options& options) {
  std::vector<metric_label> labels;
  std::string message;
  if (!parse_metric_labels(options.labels, labels, message)) {
    return fail(kUsage, message);
  }
  build_snapshot build;
  const int code = read_build(options.document, options.allow_empty, build);
  if (code != kOk) return code;
  std::ostringstream text = report_stream();
  print_metrics(build, labels,
                options.format == "prometheus" ? metrics_format::prometheus
                                               : metrics_format::openmetrics,
                text);
  return write_output(text.str(), options.output);
}

// html and svg: the page (or the map) of one build analyzed as export
// does, or of the change from the export BASE to the export NEW.
int run_picture(const picture_options& options) {
  const bool change = !options.base.empty();
  if (change && !options.elf.empty()) {
    return fail(kUsage, "--elf draws an analyzed build; for a change, give "
                        "--elf to the exports of both builds");
  }
  if (change ? options.inputs.size() != 1
             : options.inputs.size() < 3 || options.inputs.size() > 4) {
    return fail(kUsage, options.format +
                            " takes TYPE MEMDEF MAP [EEP], or NEW with --base "
                            "BASE (see morvek-ci --help)");
  }
  drawn_build base;
  drawn_build now;
  std::string note;
  std::string message;
  if (change) {
    int code = read_build(options.base, options.allow_empty, base.snapshot,
                          &base.document);
    if (code == kOk) {
      code = read_build(options.inputs[0], options.allow_empty, now.snapshot,
                        &now.document);
    }
    if (code != kOk) return code;
    if (!read_build_picture(options.base, base, message) ||
        !read_build_picture(options.inputs[0], now, message)) {
      return fail(kInputUnusable, message);
    }
  } else {
    const analysis_inputs inputs{
        options.inputs[0], options.inputs[1], options.inputs[2],
        options.inputs.size() == 4 ? options.inputs[3] : std::string()};
    if (!analyze_build(inputs, options.elf, now, note, message)) {
      return fail(kInputUnusable, message);
    }
  }
  budget_outcome budget;
  if (!options.budget.empty()) {
    const int code =
        check_budget_file(options.budget, change ? &base.snapshot : nullptr,
                          now.snapshot, budget);
    if (code != kOk) return code;
  }
  std::ostringstream text = report_stream();
  write_picture(
      options.format == "svg" ? picture_format::svg : picture_format::html,
      change ? &base : nullptr, now, options.budget.empty() ? nullptr : &budget,
      "morvek-ci " MORVEK_CI_VERSION, text);
  const int code = write_output(text.str(), options.output);
  if (code != kOk) return code;
  if (!note.empty()) std::cerr << "morvek-ci: " << note << std::endl;
  return broken_rules(budget.results) == 0 ? kOk : kBudgetBroken;
}

void add_format_option(CLI::App* command, std::string& format) {
  command
      ->add_option("--format", format,
                   "text (default), markdown or json; for a CI system junit, "
                   "github or gitlab")
      ->check(CLI::IsMember(
          {"text", "markdown", "json", "junit", "github", "gitlab"}));
}

// The linked image beside a map: its symbols and source files.
void add_elf_option(CLI::App* command, std::string& path) {
  command
      ->add_option("--elf", path,
                   "the linked ELF image of the map: attribute each section's "
                   "bytes to symbols and source files")
      ->option_text("IMAGE");
}

void add_allow_empty_flag(CLI::App* command, bool& allow_empty) {
  command->add_flag("--allow-empty", allow_empty,
                    "accept a build in which no section was placed "
                    "(\"status\": \"no_sections\")");
}

CLI::App* add_export_command(CLI::App& app, export_options& options) {
  CLI::App* command = app.add_subcommand(
      "export",
      "Analyze a map as Morvek does and write the result as JSON or CSV");
  command
      ->add_option("TYPE", options.inputs.type,
                   "map type: Vexa, Orbo, Orbo_mem32_unlimited, Quil, Zild")
      ->required();
  command
      ->add_option("MEMDEF", options.inputs.definition_path,
                   "memory definition file")
      ->required();
  command->add_option("MAP", options.inputs.map_path, "linker map file")
      ->required();
  command->add_option("EEP", options.inputs.eep_path,
                      "EEPROM project source file (optional)");
  command->add_option("--format", options.format, "json (default) or csv")
      ->check(CLI::IsMember({"json", "csv"}));
  command
      ->add_option("-o,--output", options.output,
                   "write to FILE instead of standard output")
      ->option_text("FILE");
  add_elf_option(command, options.elf);
  command
      ->add_option("--table", options.table,
                   "CSV table: sections (default), symbols or files (these "
                   "two need --elf)")
      ->check(CLI::IsMember({"sections", "symbols", "files"}));
  return command;
}

CLI::App* add_compare_command(CLI::App& app, compare_options& options) {
  CLI::App* command = app.add_subcommand(
      "compare", "Show what changed between two exported builds");
  command->add_option("BASE", options.base, "export of the base build")
      ->required();
  command->add_option("NEW", options.now, "export of the new build")
      ->required();
  add_format_option(command, options.format);
  command
      ->add_option("--budget", options.budget,
                   "check the rules of this budget file")
      ->option_text("FILE");
  command
      ->add_option("--top", options.top,
                   "how many of the largest symbol and file changes to show "
                   "(default 10; exports with --elf)")
      ->option_text("N");
  add_allow_empty_flag(command, options.allow_empty);
  return command;
}

CLI::App* add_check_command(CLI::App& app, check_options& options) {
  CLI::App* command = app.add_subcommand(
      "check", "Check one exported build against a memory budget");
  command->add_option("NEW", options.now, "export of the build")->required();
  command->add_option("--budget", options.budget, "budget file")
      ->option_text("FILE")
      ->required();
  command
      ->add_option("--history", options.history,
                   "check the rules over the history against this store "
                   "(SQLite file or postgresql://...)")
      ->option_text("STORE");
  command->add_option("--branch", options.branch,
                      "the branch of rules over the history that name none");
  add_format_option(command, options.format);
  add_allow_empty_flag(command, options.allow_empty);
  return command;
}

CLI::App* add_metrics_command(CLI::App& app, metrics_options& options) {
  CLI::App* command = app.add_subcommand(
      "metrics", "Write the figures of one exported build as metrics");
  command->add_option("DOCUMENT", options.document, "export of the build")
      ->required();
  command
      ->add_option("--format", options.format,
                   "openmetrics (default) or prometheus (text format 0.0.4)")
      ->check(CLI::IsMember({"openmetrics", "prometheus"}));
  command
      ->add_option("--label", options.labels,
                   "a label of every sample, NAME=VALUE (repeatable)")
      ->option_text("NAME=VALUE")
      ->allow_extra_args(false);
  command
      ->add_option("-o,--output", options.output,
                   "write to FILE instead of standard output")
      ->option_text("FILE");
  add_allow_empty_flag(command, options.allow_empty);
  return command;
}

// `html` (with --format html or svg) and `svg` (the map alone).
CLI::App* add_picture_command(CLI::App& app, const char* name,
                              const char* description,
                              picture_options& options) {
  CLI::App* command = app.add_subcommand(name, description);
  command
      ->add_option("INPUTS", options.inputs,
                   "TYPE MEMDEF MAP [EEP] to analyze as export does, or the "
                   "export NEW with --base")
      ->required()
      ->expected(1, 4);
  command
      ->add_option("--base", options.base,
                   "draw the change from this export to the export NEW")
      ->option_text("BASE");
  command
      ->add_option("--budget", options.budget,
                   "show the rules of this budget file")
      ->option_text("FILE");
  add_elf_option(command, options.elf);
  add_allow_empty_flag(command, options.allow_empty);
  command
      ->add_option("-o,--output", options.output,
                   "write to FILE instead of standard output")
      ->option_text("FILE");
  return command;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::cout.imbue(std::locale::classic());
  std::cerr.imbue(std::locale::classic());
  // The same bytes on every platform: "\n" is never written as CR LF.
  set_binary_standard_streams();
  CLI::App app{
      "Morvek's memory analysis for CI: machine-readable reports, build "
      "comparisons and memory budgets.",
      "morvek-ci"};
  app.set_version_flag("--version", "morvek-ci " MORVEK_CI_VERSION);
  app.require_subcommand(1);
  app.footer(
      "Exit codes: 0 done (every budget rule ok, no lint error), 1 a budget "
      "rule is broken or lint found errors, 2 wrong command line, 3 an input "
      "cannot be found or used (compare and "
      "check: also a build that placed no section), 4 the budget file is "
      "malformed or holds no rule, 5 the output cannot be written.");
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return std::string("morvek-ci: ") + error.what() +
           " (see morvek-ci --help)\n";
  });
  export_options exported;
  compare_options compared;
  check_options checked;
  const CLI::App* export_command = add_export_command(app, exported);
  const CLI::App* compare_command = add_compare_command(app, compared);
  const CLI::App* check_command = add_check_command(app, checked);
  metrics_options metrics;
  add_metrics_command(app, metrics);
  picture_options page;
  picture_options drawing;
  drawing.format = "svg";
  CLI::App* html_command = add_picture_command(
      app, "html",
      "Draw a build, or the change between two exports, as one "
      "self-contained HTML page",
      page);
  html_command
      ->add_option("--format", page.format,
                   "html (default) or svg (the memory map alone)")
      ->check(CLI::IsMember({"html", "svg"}));
  const CLI::App* svg_command = add_picture_command(
      app, "svg", "Draw the memory map of a build, or of a change, as SVG",
      drawing);
  const lint_command lint(app);
  const init_command init(app);
  const history_command history(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help and --version end here too, with code 0, unless their text
    // could not be written.
    const int code = app.exit(error) == 0 ? kOk : kUsage;
    std::cout.flush();
    return std::cout ? code
                     : fail(kOutputUnwritable, "cannot write standard output");
  }

  if (lint.parsed()) return lint.run();
  if (init.parsed()) return init.run();
  if (history.parsed()) return history.run();
  if (export_command->parsed()) return run_export(exported);
  if (compare_command->parsed()) return run_compare(compared);
  if (check_command->parsed()) return run_check(checked);
  if (html_command->parsed()) return run_picture(page);
  if (svg_command->parsed()) return run_picture(drawing);
  return run_metrics(metrics);
}
