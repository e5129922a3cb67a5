#ifndef MORVEK_CI_SYMBOL_ATTRIBUTION_H
#define MORVEK_CI_SYMBOL_ATTRIBUTION_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ci/elf_image.h"
#include "ci/image_matching.h"

namespace morvek {

// The name of the bytes of a section that no symbol covers, and of the
// bytes that no compile unit or file symbol accounts for.
extern const char* const kSectionRemainder;  // "[section remainder]"
extern const char* const kUnknownFile;       // "[unknown]"
// The remainder's name when the image has no symbol table (it was
// stripped): then it is the whole section.
extern const char* const kNoSymbolTable;  // "[no symbol table]"

// A share of a placed section's bytes held by one symbol.
struct attributed_symbol {
  enum class kind { function, object, remainder };
  std::string name;
  // Symbols at the same address with the same size: counted once, under
  // the name chosen first (global before weak before local, fewer leading
  // underscores, then by name).
  std::vector<std::string> aliases;
  kind what = kind::remainder;
  std::uint32_t address = 0;  // where its bytes start in the placed section
  std::uint64_t size = 0;     // its bytes in the section, after clipping
  std::size_t file = 0;       // in image_attribution::files; unused for the
                              // remainder, whose bytes may lie in several
};

struct attributed_file {
  std::size_t file = 0;  // in image_attribution::files
  std::uint64_t size = 0;
};

// The symbols and source files of one matched placed section. Both lists
// add up to the section's size.
struct section_attribution {
  std::vector<attributed_symbol> symbols;  // by address, the remainder last
  std::vector<attributed_file> files;      // largest first, then by name
};

// Every placed section's bytes, given to symbols and to source files.
struct image_attribution {
  image_match match;
  // The source files named anywhere below, without repeats; the last is
  // kUnknownFile.
  std::vector<std::string> files;
  // One per placed section, in report order; empty for a section that
  // matched nothing in the image.
  std::vector<section_attribution> sections;
};

// Attributes the bytes of each matched section of `match` (from
// match_image on the same image and report order):
// - to the sized function and object symbols of its image section (for a
//   range without a section, to every such symbol in the range), in address
//   order; a symbol that overlaps the ones before it keeps only the bytes
//   past them, and the bytes no symbol covers make one kSectionRemainder
//   entry;
// - to source files: a symbol's bytes to the compile unit whose code ranges
//   hold its address or that has a variable at its address, else to the
//   file symbol before it in the symbol table, else to kUnknownFile; the
//   remainder's bytes to the compile units whose code ranges hold them,
//   else to kUnknownFile.
image_attribution attribute_image(const elf_image& image,
                                  const memory_report& report,
                                  image_match match);

}  // namespace morvek

#endif
