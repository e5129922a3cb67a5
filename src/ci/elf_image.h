#ifndef MORVEK_CI_ELF_IMAGE_H
#define MORVEK_CI_ELF_IMAGE_H

#include <cstddef>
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

// An allocated section of a linked image (SHF_ALLOC), or a section of size
// 0, which only marks an address (Zild's ".data_begin").
struct image_section {
  std::size_t index = 0;  // the ELF section index
  std::string name;
  std::uint64_t address = 0;  // where it runs (VMA)
  std::uint64_t size = 0;
  // Where its bytes are loaded (LMA): from the load segment that holds its
  // file bytes; the address itself for sections without bytes in the file
  // (SHT_NOBITS) and for sections outside every load segment.
  std::uint64_t load_address = 0;
  bool has_contents = false;  // not SHT_NOBITS
};

// A function or object symbol with a size above 0, defined in an allocated
// section. For ARM Thumb functions the address has its mode bit cleared.
struct image_symbol {
  std::string name;
  std::uint64_t address = 0;
  std::uint64_t size = 0;
  std::size_t section = 0;  // the ELF section index
  bool function = false;    // STT_FUNC, else STT_OBJECT
  // STB_GLOBAL 0, STB_WEAK 1, anything else 2: the order in which aliases
  // choose the name they are listed by.
  int binding_rank = 2;
  // The STT_FILE symbol before it (local symbols only), as an index into
  // elf_image::symbol_files; kNoFile when none.
  std::size_t file = kNoFile;
  static constexpr std::size_t kNoFile = static_cast<std::size_t>(-1);
};

// A compile unit of the DWARF debugging information: its source file
// (DW_AT_name, after DW_AT_comp_dir when relative), the address ranges of
// its code and the addresses of its variables that have a fixed address.
struct image_unit {
  std::string file;
  std::vector<std::uint64_t> range_starts;  // [start, end) pairs, as given
  std::vector<std::uint64_t> range_ends;
  std::vector<std::uint64_t> variables;
};

// What morvek-ci reads from a linked ELF image.
struct elf_image {
  std::string path;
  int elf_class = 32;  // 32 or 64
  bool big_endian = false;
  unsigned machine = 0;                 // e_machine
  std::vector<image_section> sections;  // in section header order
  bool has_symbol_table = false;
  std::vector<image_symbol> symbols;      // in symbol table order
  std::vector<std::string> symbol_files;  // names of STT_FILE symbols
  // The symbols that read_elf_image was asked for by name, whatever their
  // type and size, with their values: the markers that a reader also takes
  // from the map (Zild's "__stack_begin" and "__stack_end").
  std::vector<std::pair<std::string, std::uint64_t>> markers;
  bool has_debug_info = false;
  std::vector<image_unit> units;
};

enum class image_read { ok, unreadable, not_elf, damaged };

// Reads the image at `path` with libelf (ELF32 and ELF64, either byte
// order) and its compile units with libdw. The names in `markers` are looked
// up in the symbol table. On failure returns what went wrong with a one-line
// `message` naming the file; `image` is then of no use.
image_read read_elf_image(const std::string& path,
                          const std::vector<std::string>& markers,
                          elf_image& image, std::string& message);

}  // namespace morvek

#endif
