/*
 * Prepares builds for the html and svg pictures and writes them. analyze_build runs the analysis
 * and turns it into an export document, adding image attribution when an image path is given. It
 * then reads the snapshot and picture from that document. read_build_picture does the picture step
 * alone for a document read elsewhere. write_picture chooses between the plain map, the
 * single-build page, the change map and the change page.
 */
#include "ci/picture_command.h"

#include "ci/comparison.h"
#include "ci/export_document.h"
#include "ci/html_report.h"
#include "ci/image_document.h"
#include "ci/svg_map.h"

namespace morvek {

bool analyze_build(const analysis_inputs& inputs, const std::string& image,
                   drawn_build& build, std::string& note,
                   std::string& message) {
  analysis result;
  note.clear();
  if (!run_analysis(inputs, result, message)) return false;
  if (!result.has_sections) note = no_section_note(result);
  if (image.empty()) {
    build.document = nlohmann::json(export_document(result));
  } else {
    // The document that export --elf writes, symbols and files included.
    image_analysis attribution;
    if (!analyze_image(result, image, attribution, message)) return false;
    nlohmann::ordered_json document = export_document(result);
    add_image_fields(result, attribution, document);
    build.document = nlohmann::json(document);
  }
  // The snapshot is reset before filling so nothing from an earlier build remains. The picture is
  // read only if the snapshot was read, and either failure leaves its own message.
  build.snapshot = build_snapshot();
  return snapshot_from_document(build.document, build.snapshot, message) &&
         read_memory_picture(build.document, build.picture, message);
}

bool read_build_picture(const std::string& path, drawn_build& build,
                        std::string& message) {
  if (read_memory_picture(build.document, build.picture, message)) return true;
  message = "'" + path + "': " + message;
  return false;
}

void write_picture(picture_format format, const drawn_build* base,
                   const drawn_build& now, const budget_outcome* budget,
                   const std::string& generator, std::ostream& out) {
  page_options page;
  page.generator = generator;
  page.budget = budget;
  map_options map;
  map.standalone = true;
  map.title = "Memory map of " + now.snapshot.map;
  if (base == nullptr) {
    if (format == picture_format::svg) {
      write_memory_map(now.picture, map, out);
    } else {
      write_build_page(now.document, now.picture, page, out);
    }
    return;
  }
  const build_comparison comparison =
      compare_builds(base->snapshot, now.snapshot);
  const build_pair builds{base->document, base->picture, now.document,
                          now.picture, comparison};
  // The change map points at `changes`, a local that outlives the write_memory_map call that reads
  // it.
  if (format == picture_format::svg) {
    const map_changes changes = changes_for_map(builds);
    map.title += " with the changes from " + base->snapshot.map;
    map.changes = &changes;
    write_memory_map(now.picture, map, out);
  } else {
    write_change_page(builds, page, out);
  }
}

}  // namespace morvek
