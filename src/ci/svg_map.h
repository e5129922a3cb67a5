#ifndef MORVEK_CI_SVG_MAP_H
#define MORVEK_CI_SVG_MAP_H

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "ci/memory_picture.h"
#include "ci/picture_style.h"

namespace morvek {

// What a comparison adds to the map of the new build: the change of each
// of its sections, and the base build's sections that it no longer has
// (drawn as outlines where the base build had them, in the entry of the
// same list and index).
struct section_mark {
  change_kind kind = change_kind::unchanged;
  double before = 0;  // the bytes in the base build
};
struct map_changes {
  std::vector<section_mark> sections;  // per section of the new picture
  std::vector<picture_section> removed;
};

struct map_options {
  // A whole SVG document (XML declaration, namespace, style sheet and
  // patterns inside); else an <svg> element for a page that defines the
  // style sheet and the patterns once.
  bool standalone = false;
  std::string title;  // the drawing's accessible name
  // Entries drawn, in the order PROGRAM, MEMORY, EEPROM; a count of the
  // rest follows them.
  std::size_t max_bands = 100;
  const map_changes* changes = nullptr;
};

// Draws the memory map: each PROGRAM, MEMORY and EEPROM entry as a band
// from its start to its end, drawn to scale by address (the whole width is
// the entry's length); each placed section at its address, filled as
// section_fill says; RESERVED and EXTERN blocks and the ranges that two
// entries share laid over the bands that hold them; a section that runs
// past its entry's end marked at the end; the sections outside every entry
// in a band of their own; free space left white. Sections narrower than a
// pixel are merged with their neighbours into "N small sections" blocks,
// so that a band holds at most a few blocks per pixel of its width
// whatever the number of sections. A legend names every fill drawn.
//
// Each drawn block carries data-n, the number of sections it stands for,
// and each band data-sections, the number of sections drawn in it.
void write_memory_map(const memory_picture& picture, const map_options& options,
                      std::ostream& out);

}  // namespace morvek

#endif
