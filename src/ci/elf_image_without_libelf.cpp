#include "ci/elf_image.h"

// The reader of a build without libelf (the Windows cross build): every
// image is refused with the reason, so --elf fails as an unusable input.

namespace morvek {

bool read_elf_blocks(const std::string& path, std::vector<elf_block>& blocks,
                     std::string& message) {
  blocks.clear();
  message = "cannot read the ELF image '" + path +
            "': this build of morvek-ci has no ELF reader (libelf)";
  return false;
}

}  // namespace morvek
