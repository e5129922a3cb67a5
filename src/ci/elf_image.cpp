/*
 * Reads an ELF image into a list of address blocks sorted by address. read_elf_blocks loads the
 * whole file into memory, opens it with libelf and collects the allocated sections with their
 * name, address, size and write and execute flags. Only when no section qualifies does it read the
 * loadable program segments instead, which carry no name. Errors leave a message and return false.
 */
#include "ci/elf_image.h"

#include <gelf.h>
#include <libelf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

// Reads the image with elfutils' libelf from memory: the whole file is read
// first, so no file descriptor and no platform call is needed here.

namespace morvek {

namespace {

struct elf_closer {
  void operator()(Elf* elf) const { elf_end(elf); }
};

void read_sections(Elf* elf, std::vector<elf_block>& blocks) {
  std::size_t names = 0;
  // Without the index of the section name table no section is read, and the segments are used
  // instead.
  if (elf_getshdrstrndx(elf, &names) != 0) return;
  for (Elf_Scn* scn = elf_nextscn(elf, nullptr); scn != nullptr;
       scn = elf_nextscn(elf, scn)) {
    GElf_Shdr header;
    if (gelf_getshdr(scn, &header) == nullptr) continue;
    // Only sections that take memory on the target and have a size become blocks.
    if ((header.sh_flags & SHF_ALLOC) == 0 || header.sh_size == 0) continue;
    // Thread-local zero-initialised data takes no memory of its own.
    if ((header.sh_flags & SHF_TLS) != 0 && header.sh_type == SHT_NOBITS) {
      continue;
    }
    const char* name = elf_strptr(elf, names, header.sh_name);
    blocks.push_back({name != nullptr ? name : "", header.sh_addr,
                      header.sh_size, (header.sh_flags & SHF_WRITE) != 0,
                      (header.sh_flags & SHF_EXECINSTR) != 0});
  }
}

void read_segments(Elf* elf, std::vector<elf_block>& blocks) {
  std::size_t count = 0;
  if (elf_getphdrnum(elf, &count) != 0) return;
  for (std::size_t i = 0; i < count; ++i) {
    GElf_Phdr header;
    if (gelf_getphdr(elf, static_cast<int>(i), &header) == nullptr) continue;
    if (header.p_type != PT_LOAD || header.p_memsz == 0) continue;
    blocks.push_back({std::string(), header.p_vaddr, header.p_memsz,
                      (header.p_flags & PF_W) != 0,
                      (header.p_flags & PF_X) != 0});
  }
}

}  // namespace

bool read_elf_blocks(const std::string& path, std::vector<elf_block>& blocks,
                     std::string& message) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    message = "cannot read '" + path + "'";
    return false;
  }
  // elf_memory reads from this buffer in place, so `bytes` is declared before the Elf handle and
  // outlives it.
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                          std::istreambuf_iterator<char>());
  // libelf requires elf_version before any other of its calls.
  if (elf_version(EV_CURRENT) == EV_NONE) {
    message = "libelf is out of date";
    return false;
  }
  std::unique_ptr<Elf, elf_closer> elf(elf_memory(bytes.data(), bytes.size()));
  if (elf == nullptr || elf_kind(elf.get()) != ELF_K_ELF) {
    message = "'" + path + "' is no ELF image";
    return false;
  }
  read_sections(elf.get(), blocks);
  if (blocks.empty()) read_segments(elf.get(), blocks);
  // The stable sort keeps file order among blocks at the same address.
  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const elf_block& a, const elf_block& b) {
                     return a.address < b.address;
                   });
  return true;
}

}  // namespace morvek
