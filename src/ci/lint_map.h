#ifndef MORVEK_CI_LINT_MAP_H
#define MORVEK_CI_LINT_MAP_H

#include <string>
#include <vector>

#include "ci/analysis.h"
#include "ci/image_document.h"
#include "ci/lint_finding.h"
#include "ci/lint_memdef.h"
#include "ci/map_listing.h"

namespace morvek {

// A map as lint sees it: Morvek's analysis of it with the definition (the
// placed sections and what the reader dropped, and why) and its lines.
struct map_view {
  std::string path;  // as given
  map_listing listing;
  analysis result;  // run_analysis of the definition and the map
};

// Checks the map against the definition: sections left out and why, the
// listing's format, the entries and searches that the map leaves unused,
// ambiguous searches and the ROM bytes no search counts. `definition` must
// be valid.
void lint_map(const memdef_view& definition, const map_type_traits& type,
              const map_view& map, std::vector<lint_finding>& findings);

// Checks that need only the map's lines: a file that is no listing at all
// (an ELF image, the linker's -Map file, readelf output). True when the map
// is one of those, and the other checks have nothing to say.
bool lint_map_shape(const map_view& map, std::vector<lint_finding>& findings);

// Checks the linked image against the map it was analyzed with (`image`
// from analyze_image on `map.result`): placed sections that the image lacks
// or holds with another size (the map and the image of different builds),
// and the image's allocated sections that no section of the map places.
void lint_image(const map_view& map, const std::string& image_path,
                const image_analysis& image,
                std::vector<lint_finding>& findings);

}  // namespace morvek

#endif
