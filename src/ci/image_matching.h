#ifndef MORVEK_CI_IMAGE_MATCHING_H
#define MORVEK_CI_IMAGE_MATCHING_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ci/elf_image.h"
#include "report/memory_report.h"

namespace morvek {

// Why a placed section has no bytes in the image.
enum class unmatched_reason {
  not_in_image,      // no allocated section of that name at that address
  size_differs,      // there is one, of another size: another build
  bit_section,       // its size counts bits
  definition_block,  // made from an EXTERN or RESERVED entry, not the map
};
const char* unmatched_reason_name(unmatched_reason reason);

// Where the bytes of one placed section lie in the image.
struct image_range {
  bool matched = false;
  // The image section that holds them; none for Zild's stack block, which
  // the image knows only by its two marker symbols.
  bool in_section = false;
  std::size_t section = 0;    // position in elf_image::sections
  std::uint64_t address = 0;  // image address of the placed section's start
  unmatched_reason reason = unmatched_reason::not_in_image;
  std::uint64_t image_size = 0;  // size_differs: the image section's size
};

// Initialised data as the image loads it: a section whose bytes are loaded
// at another address than the one it runs at (LMA other than VMA).
struct load_copy {
  std::size_t section = 0;  // position in elf_image::sections
  // The PROGRAM entry that holds the load range, as the type's address mask
  // shows it; -1 when none does.
  std::int32_t program_entry = -1;
  // True when it lies in a PROGRAM entry and no placed program section
  // already covers any of its bytes (as Zild's "rodata" copy does).
  bool counted = false;
};

// The image's side of a memory report.
struct image_match {
  // One per placed section, in report order: the program sections by
  // address, then the memory sections by address.
  std::vector<image_range> ranges;
  std::size_t matched = 0;
  // Positions in elf_image::sections of the allocated sections of size
  // above 0 that no placed section matched.
  std::vector<std::size_t> not_placed;
  std::vector<load_copy> load_copies;
  std::uint64_t load_copy_bytes = 0;  // of the counted copies
};

// The names of the image's symbols that the type's reader takes from the
// map besides its sections: read_elf_image must be asked for them.
std::vector<std::string> image_markers(const std::string& type);

// Matches the placed sections of `report`, read with the reader of `type`,
// to the allocated sections of `image`: an image section matches when the
// type's reader would store its name as the placed section's name (the
// unlimited type drops the first dot; for "Vexa" trailing blanks of the
// placed name are ignored), its address through the type's address mask is
// the placed address, and its size is the placed size. Zild's moved ".data"
// matches the image's ".data" when it stands at the masked address of the
// image's ".data_begin", its "rodata" copy matches the image's ".data", and
// its "stack" block matches the range from "__stack_begin" to "__stack_end".
image_match match_image(const std::string& type, const memory_report& report,
                        const elf_image& image);

}  // namespace morvek

#endif
