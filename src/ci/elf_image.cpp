// Reads a linked image through libelf, which converts the headers and the
// symbol table of ELF32 and ELF64 images of either byte order. Taken:
//
//   [ 1] .text   PROGBITS  08000000 010000 000a2c 00  AX  0   0  4
//   [ 5] .bss    NOBITS    20000130 020130 000860 00  WA  0   0  4
//   Num:  Value     Size Type    Bind   Vis      Ndx Name
//    31: 08000035    20 FUNC    GLOBAL DEFAULT    1 global_b
//
// Left out: sections without SHF_ALLOC (.comment, .debug_*), symbols of
// size 0, of other types (NOTYPE, SECTION, TLS) or outside the allocated
// sections (UND, ABS, COMMON).

#include "ci/elf_image.h"

#include <gelf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ci/elf_compile_units.h"

namespace morvek {

namespace {

struct elf_closer {
  void operator()(Elf* elf) const { elf_end(elf); }
};
using elf_handle = std::unique_ptr<Elf, elf_closer>;

std::string quoted(const std::string& path) { return "'" + path + "'"; }

enum class image_file { elf, missing, not_a_file, unreadable, not_elf };

// Reads the whole file and opens it with libelf from memory: no file
// descriptor and no platform call is needed. `bytes` must outlive `elf`.
image_file open_image(const std::string& path, std::vector<char>& bytes,
                      elf_handle& elf) {
  // A directory opens as a stream whose end lies nowhere.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return std::filesystem::exists(path, error) ? image_file::not_a_file
                                                : image_file::missing;
  }
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const std::streamoff length = file ? std::streamoff(file.tellg()) : -1;
  bytes.assign(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length < 0 || !file.seekg(0) ||
      !file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    return image_file::unreadable;
  }
  if (elf_version(EV_CURRENT) == EV_NONE) return image_file::not_elf;
  elf.reset(elf_memory(bytes.data(), bytes.size()));
  if (elf == nullptr || elf_kind(elf.get()) != ELF_K_ELF) {
    return image_file::not_elf;
  }
  return image_file::elf;
}

void read_blocks_of_sections(Elf* elf, std::vector<elf_block>& blocks) {
  std::size_t names = 0;
  if (elf_getshdrstrndx(elf, &names) != 0) return;
  for (Elf_Scn* scn = elf_nextscn(elf, nullptr); scn != nullptr;
       scn = elf_nextscn(elf, scn)) {
    GElf_Shdr header;
    if (gelf_getshdr(scn, &header) == nullptr) continue;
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

void read_blocks_of_segments(Elf* elf, std::vector<elf_block>& blocks) {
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

image_read damaged(const std::string& path, const char* what,
                   std::string& message) {
  message = quoted(path) + " is a damaged or truncated ELF image (" + what;
  const int error = elf_errno();
  if (error != 0) message += std::string(": ") + elf_errmsg(error);
  message += ")";
  return image_read::damaged;
}

// The load address of a section with bytes in the file: the physical
// address of the load segment whose file bytes hold it, at the same offset.
std::uint64_t load_address(const std::vector<GElf_Phdr>& segments,
                           const GElf_Shdr& header) {
  for (const GElf_Phdr& segment : segments) {
    if (segment.p_type != PT_LOAD) continue;
    if (header.sh_offset >= segment.p_offset &&
        header.sh_offset - segment.p_offset <= segment.p_filesz &&
        header.sh_size <=
            segment.p_filesz - (header.sh_offset - segment.p_offset)) {
      return segment.p_paddr + (header.sh_offset - segment.p_offset);
    }
  }
  return header.sh_addr;
}

int binding_rank(unsigned char binding) {
  if (binding == STB_GLOBAL) return 0;
  if (binding == STB_WEAK) return 1;
  return 2;
}

struct symbol_source {
  Elf_Scn* table = nullptr;
  GElf_Shdr header{};
  Elf_Data* indexes = nullptr;  // SHT_SYMTAB_SHNDX, for section indexes
                                // beyond SHN_LORESERVE
};

bool read_symbols(Elf* elf, const symbol_source& source,
                  const std::vector<std::string>& wanted,
                  const std::vector<bool>& allocated, elf_image& image) {
  Elf_Data* data = elf_getdata(source.table, nullptr);
  if (data == nullptr || source.header.sh_entsize == 0) return false;
  const std::size_t count = source.header.sh_size / source.header.sh_entsize;
  const bool thumb = image.machine == EM_ARM;
  std::size_t file = image_symbol::kNoFile;
  for (std::size_t i = 1; i < count; ++i) {
    GElf_Sym symbol;
    Elf32_Word extended = 0;
    if (gelf_getsymshndx(data, source.indexes, static_cast<int>(i), &symbol,
                         &extended) == nullptr) {
      return false;
    }
    const char* name = elf_strptr(elf, source.header.sh_link, symbol.st_name);
    if (name == nullptr) name = "";
    const unsigned char type = GELF_ST_TYPE(symbol.st_info);
    if (type == STT_FILE) {
      file = image.symbol_files.size();
      image.symbol_files.emplace_back(name);
      continue;
    }
    // Local symbols come first; the first global one ends the last file.
    if (i >= source.header.sh_info) file = image_symbol::kNoFile;
    for (const std::string& marker : wanted) {
      if (marker == name) image.markers.emplace_back(marker, symbol.st_value);
    }
    std::size_t section = symbol.st_shndx;
    if (symbol.st_shndx == SHN_XINDEX) section = extended;
    if ((type != STT_FUNC && type != STT_OBJECT) || symbol.st_size == 0 ||
        symbol.st_shndx == SHN_UNDEF ||
        (symbol.st_shndx >= SHN_LORESERVE && symbol.st_shndx != SHN_XINDEX) ||
        section >= allocated.size() || !allocated[section]) {
      continue;
    }
    image_symbol entry;
    entry.name = name;
    entry.address = symbol.st_value;
    if (thumb && type == STT_FUNC) entry.address &= ~std::uint64_t{1};
    entry.size = symbol.st_size;
    entry.section = section;
    entry.function = type == STT_FUNC;
    entry.binding_rank = binding_rank(GELF_ST_BIND(symbol.st_info));
    entry.file = file;
    image.symbols.push_back(std::move(entry));
  }
  return true;
}

}  // namespace

bool read_elf_blocks(const std::string& path, std::vector<elf_block>& blocks,
                     std::string& message) {
  std::vector<char> bytes;
  elf_handle elf;
  switch (open_image(path, bytes, elf)) {
    case image_file::missing:
    case image_file::not_a_file:
    case image_file::unreadable:
      message = "cannot read '" + path + "'";
      return false;
    case image_file::not_elf:
      message = "'" + path + "' is no ELF image";
      return false;
    case image_file::elf:
      break;
  }
  read_blocks_of_sections(elf.get(), blocks);
  if (blocks.empty()) read_blocks_of_segments(elf.get(), blocks);
  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const elf_block& a, const elf_block& b) {
                     return a.address < b.address;
                   });
  return true;
}

image_read read_elf_image(const std::string& path,
                          const std::vector<std::string>& markers,
                          elf_image& image, std::string& message) {
  image = elf_image();
  image.path = path;
  std::vector<char> bytes;
  elf_handle elf;
  switch (open_image(path, bytes, elf)) {
    case image_file::missing:
      message = "cannot find the ELF image " + quoted(path);
      return image_read::unreadable;
    case image_file::not_a_file:
      message = "cannot read the ELF image " + quoted(path) + " (not a file)";
      return image_read::unreadable;
    case image_file::unreadable:
      message = "cannot read the ELF image " + quoted(path);
      return image_read::unreadable;
    case image_file::not_elf:
      message = quoted(path) + " is not an ELF image";
      return image_read::not_elf;
    case image_file::elf:
      break;
  }
  GElf_Ehdr header;
  if (gelf_getehdr(elf.get(), &header) == nullptr) {
    message = quoted(path) + " is not an ELF image";
    return image_read::not_elf;
  }
  image.elf_class = gelf_getclass(elf.get()) == ELFCLASS64 ? 64 : 32;
  image.big_endian = header.e_ident[EI_DATA] == ELFDATA2MSB;
  image.machine = header.e_machine;

  std::size_t section_count = 0;
  std::size_t names = 0;
  std::size_t segment_count = 0;
  if (elf_getshdrnum(elf.get(), &section_count) != 0 ||
      elf_getshdrstrndx(elf.get(), &names) != 0 ||
      elf_getphdrnum(elf.get(), &segment_count) != 0) {
    return damaged(path, "headers", message);
  }
  // libelf reads the header tables lazily: one that a truncated file cuts
  // off would only look empty.
  const std::uint64_t size = bytes.size();
  if ((header.e_shoff != 0 &&
       (header.e_shoff > size ||
        std::uint64_t{section_count} * header.e_shentsize >
            size - header.e_shoff)) ||
      (header.e_phoff != 0 &&
       (header.e_phoff > size ||
        std::uint64_t{segment_count} * header.e_phentsize >
            size - header.e_phoff))) {
    return damaged(path, "its header tables run past the end of the file",
                   message);
  }
  std::vector<GElf_Phdr> segments(segment_count);
  for (std::size_t i = 0; i < segment_count; ++i) {
    if (gelf_getphdr(elf.get(), static_cast<int>(i), &segments[i]) == nullptr) {
      return damaged(path, "program headers", message);
    }
  }

  std::vector<bool> allocated(section_count, false);
  symbol_source symbols;
  for (Elf_Scn* section = elf_nextscn(elf.get(), nullptr); section != nullptr;
       section = elf_nextscn(elf.get(), section)) {
    GElf_Shdr section_header;
    if (gelf_getshdr(section, &section_header) == nullptr) {
      return damaged(path, "section headers", message);
    }
    const std::size_t index = elf_ndxscn(section);
    const bool contents = section_header.sh_type != SHT_NOBITS;
    // The bytes of every section must lie in the file: a truncated image
    // ends inside one of them.
    if (contents &&
        (section_header.sh_offset > bytes.size() ||
         section_header.sh_size > bytes.size() - section_header.sh_offset)) {
      return damaged(path, "a section runs past the end of the file", message);
    }
    if (section_header.sh_type == SHT_SYMTAB) {
      symbols.table = section;
      symbols.header = section_header;
    } else if (section_header.sh_type == SHT_SYMTAB_SHNDX) {
      symbols.indexes = elf_getdata(section, nullptr);
    }
    // Empty sections only mark an address, allocated or not (the linker
    // may leave the flag off one that holds nothing).
    if ((section_header.sh_flags & SHF_ALLOC) == 0 &&
        (section_header.sh_size != 0 || section_header.sh_type == SHT_NULL)) {
      continue;
    }
    allocated[index] = (section_header.sh_flags & SHF_ALLOC) != 0;
    const char* name = elf_strptr(elf.get(), names, section_header.sh_name);
    image_section entry;
    entry.index = index;
    entry.name = name != nullptr ? name : "";
    entry.address = section_header.sh_addr;
    entry.size = section_header.sh_size;
    entry.has_contents = contents;
    entry.load_address =
        contents ? load_address(segments, section_header) : entry.address;
    image.sections.push_back(std::move(entry));
  }

  image.has_symbol_table = symbols.table != nullptr;
  if (image.has_symbol_table &&
      !read_symbols(elf.get(), symbols, markers, allocated, image)) {
    return damaged(path, "symbol table", message);
  }
  image.has_debug_info = read_compile_units(elf.get(), image.units);
  return image_read::ok;
}

}  // namespace morvek
