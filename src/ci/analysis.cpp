/*
 * Runs the same analysis as the command-line tool for a set of inputs and records what the reader
 * drops. run_analysis checks that each input file exists and computes the memory report while an
 * audit_log collects every section the reader discards. It turns each failure status into a
 * one-line message and reads the EEPROM sizes when an EEPROM path is given. no_section_note then
 * explains an empty result from the collected dropped sections, grouped by reason.
 */
#include "ci/analysis.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "ci/audit.h"
#include "common/path_check.h"

namespace morvek {

namespace {

// Appends each dropped section to the vector it was built over; that vector must outlive the log.
class audit_log : public section_audit {
 public:
  explicit audit_log(std::vector<dropped_section>& sections)
      : sections_(sections) {}
  void dropped(const map_section& section, drop_reason reason) override {
    sections_.push_back({section, reason});
  }

 private:
  std::vector<dropped_section>& sections_;
};

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Morvek's existence test, with no program directory in front.
bool find_input(const std::string& path, const char* what,
                std::string& message) {
  std::string resolved;
  // An empty program directory resolves relative paths against the working directory; an invalid
  // path and a missing file give the same message.
  if (check_input_path(path, std::string(), resolved) == 0) return true;
  message = std::string("cannot find the ") + what + " " + quoted(path);
  return false;
}

bool read_eep(const std::string& path, eep_sizes& sizes, std::string& message) {
  c_eep_file file(path);
  if (!file.opened()) {
    message = "cannot read the EEPROM project file " + quoted(path);
    return false;
  }
  // read_sizes reports its end of file in Morvek's words; the message below
  // says it for this command.
  std::ostringstream ignored;
  if (!file.read_sizes(sizes, ignored)) {
    message = "the EEPROM project file " + quoted(path) +
              " ends before its _KwoEep_nTrippleDataFree value";
    return false;
  }
  return true;
}

}  // namespace

bool run_analysis(const analysis_inputs& inputs, analysis& result,
                  std::string& message) {
  // Reset first so a reused result keeps nothing from an earlier run, even when this one fails
  // early.
  result = analysis();
  result.inputs = inputs;
  // The definition is checked before the map, so when both are missing the message names the
  // definition.
  if (!find_input(inputs.definition_path, "memory definition file", message) ||
      !find_input(inputs.map_path, "map file", message)) {
    return false;
  }
  const bool has_eep = !inputs.eep_path.empty();
  if (has_eep && !find_input(inputs.eep_path, "EEPROM project file", message)) {
    return false;
  }

  audit_log audit(result.dropped);
  const report_status status =
      compute_memory_report(inputs.map_path, inputs.definition_path,
                            inputs.type, result.report, &audit);
  const std::string definition = quoted(inputs.definition_path);
  const std::string map = quoted(inputs.map_path);
  // Only ok and no_sections go on to the EEPROM step; every other status returns false with its
  // message.
  switch (status) {
    case report_status::ok:
      result.has_sections = true;
      break;
    case report_status::no_sections:
      // Morvek stops here without a report; the figures over the empty
      // lists still say what the definition holds.
      compute_figures(result.report);
      break;
    case report_status::no_definition_name:
      message = "no memory definition file name";
      return false;
    case report_status::no_map_name:
      message = "no map file name";
      return false;
    case report_status::unsupported_type:
      message = "map type " + quoted(inputs.type) +
                " is not supported (Vexa, Orbo, Orbo_mem32_unlimited, "
                "Quil, Zild)";
      return false;
    case report_status::invalid_definition:
      message = "invalid memory definition file " + definition;
      return false;
    case report_status::invalid_both:
      message =
          "invalid memory definition file " + definition + " and map " + map;
      return false;
    case report_status::invalid_map:
      message = "invalid map file " + map;
      return false;
  }

  if (has_eep) {
    // The EEPROM file is read only after the report step passed, so an EEPROM error appears only
    // when map and definition were usable.
    if (!read_eep(inputs.eep_path, result.eep, message)) return false;
    result.has_eep = true;
  }
  return true;
}

std::string no_section_note(const analysis& result) {
  std::string note = "no section placed in " + quoted(result.inputs.map_path);
  if (result.dropped.empty()) {
    return note + ": no line looked like a section line";
  }
  // Counted in the order the reasons first occur, then most frequent first.
  std::vector<std::pair<std::size_t, drop_reason>> counts;
  // For drops with reasons [x, y, y, x, z] the counts become [(2,x), (2,y), (1,z)], and the stable
  // sort keeps x before y because they tie.
  for (const dropped_section& entry : result.dropped) {
    const auto same = [&entry](const auto& count) {
      return count.second == entry.reason;
    };
    const auto found = std::find_if(counts.begin(), counts.end(), same);
    if (found == counts.end()) {
      counts.emplace_back(1, entry.reason);
    } else {
      ++found->first;
    }
  }
  std::stable_sort(
      counts.begin(), counts.end(),
      [](const auto& a, const auto& b) { return a.first > b.first; });
  // The first reason opens the parenthesis and later ones follow a comma, giving " (2 x, 2 y, 1
  // z)".
  const char* separator = " (";
  for (const auto& [count, reason] : counts) {
    note += separator + std::to_string(count) + " " + drop_reason_name(reason);
    separator = ", ";
  }
  return note + ")";
}

}  // namespace morvek
