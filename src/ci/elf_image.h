#ifndef MORVEK_CI_ELF_IMAGE_H
#define MORVEK_CI_ELF_IMAGE_H

#include <cstdint>
#include <string>
#include <vector>

namespace morvek {

// A part of a linked image that takes memory on the target: an allocated
// section, or a loadable segment when the image has no section headers.
struct elf_block {
  std::string name;  // ".text"; empty for a segment
  std::uint64_t address = 0;
  std::uint64_t size = 0;
  bool writable = false;
  bool executable = false;
};

// The allocated sections of size above 0 of the ELF image at `path`, in
// address order (the loadable segments when it has no sections). False
// with a message when the file cannot be read or is no ELF image.
bool read_elf_blocks(const std::string& path, std::vector<elf_block>& blocks,
                     std::string& message);

}  // namespace morvek

#endif
