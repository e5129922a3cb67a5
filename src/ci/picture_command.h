#ifndef MORVEK_CI_PICTURE_COMMAND_H
#define MORVEK_CI_PICTURE_COMMAND_H

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "ci/analysis.h"
#include "ci/budget_check.h"
#include "ci/memory_picture.h"
#include "ci/snapshot.h"

namespace morvek {

// What `morvek-ci html` and `morvek-ci svg` draw of one build: its export
// document, the picture read from it and the snapshot that comparisons and
// budgets read.
struct drawn_build {
  nlohmann::json document;
  memory_picture picture;
  build_snapshot snapshot;
};

// Runs the analysis of `inputs` as export does (with `image`, when not
// empty, as export --elf does) and fills `build` from its document. `note`
// receives export's note when no section was placed (and is emptied
// otherwise). False with a one-line `message` when an input cannot be used.
bool analyze_build(const analysis_inputs& inputs, const std::string& image,
                   drawn_build& build, std::string& note, std::string& message);

// Reads the picture of an export document that read_snapshot read into
// `build.document`. False with a one-line `message` naming `path`.
bool read_build_picture(const std::string& path, drawn_build& build,
                        std::string& message);

enum class picture_format { html, svg };

// Writes the page of `now` (with `base`, of the change from `base` to
// `now`), or with svg the memory map alone. `budget`, when given, is listed
// on the page. `generator` names the program in the page's footer.
void write_picture(picture_format format, const drawn_build* base,
                   const drawn_build& now, const budget_outcome* budget,
                   const std::string& generator, std::ostream& out);

}  // namespace morvek

#endif
