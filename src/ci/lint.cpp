/*
 * Checks a Morvek setup and collects findings. run_lint first checks the map type, the memory
 * definition and that the map and EEPROM files open, returning at once with a message when one
 * fails. It then lints the definition, the map's shape and, only when that check returns false and
 * the definition is valid, runs the full analysis to lint the map against it and, when an image is
 * given, the image. The EEPROM file's size values are checked last, and the findings are sorted by
 * the order of the input files.
 */
#include "ci/lint.h"

#include <sstream>

#include "ci/analysis.h"
#include "ci/lint_map.h"
#include "ci/lint_memdef.h"
#include "eep/c_eep_file.h"
#include "mapfile/c_map_file_elxr.h"
#include "mapfile/map_reader_factory.h"

namespace morvek {

namespace {

bool can_open(const std::string& path) {
  line_reader file;
  return file.open(path);
}

}  // namespace

// Compares case-insensitively. best_distance starts at 3, so only a keyword within two edits is
// offered; on a tie the first in type_keywords order is kept, and none close enough gives an empty
// string. Example: "orbo" is distance 0 from "Orbo".
std::string nearest_type(const std::string& type) {
  std::string upper_type = type;
  for (char& c : upper_type) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::string best;
  std::size_t best_distance = 3;
  for (const std::string& keyword : type_keywords()) {
    std::string upper_keyword = keyword;
    for (char& c : upper_keyword) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    const std::size_t distance = edit_distance(upper_type, upper_keyword);
    if (distance < best_distance) {
      best_distance = distance;
      best = keyword;
    }
  }
  return best;
}

lint_status run_lint(const lint_inputs& inputs,
                     std::vector<lint_finding>& findings,
                     std::string& message) {
  map_type_traits type;
  if (!traits_of_type(inputs.type, type)) {
    message = "unknown map type '" + inputs.type +
              "' (Vexa, Orbo, Orbo_mem32_unlimited, Quil, Zild)";
    const std::string nearest = nearest_type(inputs.type);
    if (!nearest.empty()) message += "; did you mean '" + nearest + "'?";
    return lint_status::unknown_type;
  }
  memdef_view definition;
  if (!read_memdef_view(inputs.definition_path, definition)) {
    message = "cannot read the memory definition file '" +
              inputs.definition_path + "'";
    return lint_status::unreadable;
  }
  // An empty path means that file was not given, so it is not tested.
  for (const std::string* path : {&inputs.map_path, &inputs.eep_path}) {
    if (!path->empty() && !can_open(*path)) {
      message = "cannot read '" + *path + "'";
      return lint_status::unreadable;
    }
  }
  lint_memdef(definition, type, findings);

  if (!inputs.map_path.empty()) {
    map_view map;
    map.path = inputs.map_path;
    // Only a listing reader supplies a line pattern; for other readers the listing is read without
    // one.
    std::unique_ptr<c_map_file> reader = make_map_reader(inputs.type, "");
    const auto* listing = dynamic_cast<const c_map_file_elxr*>(reader.get());
    const std::unique_ptr<const line_pattern> pattern =
        listing != nullptr ? listing->line_regex() : nullptr;
    read_map_listing(inputs.map_path, pattern.get(), type.keyword == "Zild",
                     map.listing);
    if (!lint_map_shape(map, findings) && definition.definition.valid) {
      analysis_inputs analysed{inputs.type, inputs.definition_path,
                               inputs.map_path, std::string()};
      // The analysis message is dropped: a failed analysis only skips the map and image checks.
      std::string ignored;
      if (run_analysis(analysed, map.result, ignored)) {
        lint_map(definition, type, map, findings);
        if (!inputs.elf_path.empty()) {
          image_analysis image;
          // An unreadable image stops the run with the message, leaving the findings unsorted.
          if (!analyze_image(map.result, inputs.elf_path, image, message)) {
            return lint_status::unreadable;
          }
          lint_image(map, inputs.elf_path, image, findings);
        }
      }
    }
  }

  if (!inputs.eep_path.empty()) {
    c_eep_file file(inputs.eep_path);
    eep_sizes sizes;
    std::ostringstream ignored;
    if (!file.opened() || !file.read_sizes(sizes, ignored)) {
      findings.push_back(
          {inputs.eep_path, 1, 1, severity::error, "eep-values",
           "the file ends before its _KwoEep_nTrippleDataFree value: "
           "Morvek prints no EEPROM report",
           "give the EEPROM project source file with its four size values"});
    }
  }
  // Findings are ordered by the file order given here: definition, map, EEPROM file, image.
  sort_findings(findings, {inputs.definition_path, inputs.map_path,
                           inputs.eep_path, inputs.elf_path});
  return lint_status::done;
}

}  // namespace morvek
