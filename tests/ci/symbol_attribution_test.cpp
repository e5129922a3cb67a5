/*
 * Tests match_image and attribute_image. match_image pairs each section the map placed with a
 * section of an ELF image, or for the stack with a range between markers, under the naming and
 * address rules of the chip type. attribute_image splits each matched section's bytes over its
 * symbols and source files. match_image reports for each range whether and why it matched, and
 * lists load copies that take program memory; attribute_image takes that match together with the
 * image and the report. Lists built by hand are arranged before use, and text_image wires one
 * .text section through both steps.
 */
#include "ci/symbol_attribution.h"

#include <gtest/gtest.h>

#include <numeric>

#include "ci/image_matching.h"

namespace morvek {
namespace {

// area is the index of the section's entry within its own list: the stack below, with area 1, lies
// in the second MEMORY entry.
map_section placed(const char* name, std::uint32_t address, std::uint32_t size,
                   std::int32_t area = 0) {
  map_section section;
  section.name = name;
  section.address = address;
  section.size = size;
  section.area_index = area;
  return section;
}

// The load address equals the run address unless a test sets it apart.
image_section in_image(std::size_t index, const char* name,
                       std::uint64_t address, std::uint64_t size) {
  image_section section;
  section.index = index;
  section.name = name;
  section.address = address;
  section.size = size;
  section.load_address = address;
  section.has_contents = true;
  return section;
}

// Symbols default to functions in image section 1, which is the index text_image gives its .text.
image_symbol symbol(const char* name, std::uint64_t address, std::uint64_t size,
                    std::size_t section = 1, int binding_rank = 0,
                    std::size_t file = image_symbol::kNoFile) {
  image_symbol s;
  s.name = name;
  s.address = address;
  s.size = size;
  s.section = section;
  s.function = true;
  s.binding_rank = binding_rank;
  s.file = file;
  return s;
}

// Lists filled by hand are arranged before they are read.
void arrange(memory_report& report) {
  report.program_sections.arrange();
  report.memory_sections.arrange();
}

std::uint64_t symbol_bytes(const section_attribution& section) {
  std::uint64_t sum = 0;
  for (const attributed_symbol& s : section.symbols) sum += s.size;
  return sum;
}
std::uint64_t file_bytes(const section_attribution& section) {
  std::uint64_t sum = 0;
  for (const attributed_file& f : section.files) sum += f.size;
  return sum;
}

// One .text of 0x100 bytes at 0x1000 read with Orbo_mem32_unlimited.
struct text_image {
  memory_report report;
  elf_image image;
  text_image() {
    report.definition.program_list.push_back({0x1000, 0x1000});
    report.program_sections.insert_by_address(placed("text", 0x1000, 0x100));
    arrange(report);
    image.has_symbol_table = true;
    image.sections.push_back(in_image(1, ".text", 0x1000, 0x100));
  }
  // Under the Orbo_mem32_unlimited rules the map's "text" pairs with the image's ".text" at the
  // same address, as MatchImage checks below.
  image_attribution attribute() const {
    return attribute_image(image, report,
                           match_image("Orbo_mem32_unlimited", report, image));
  }
};

TEST(AttributeImage, AliasesOnceOverlapsClippedGapsAsOneRemainder) {
  text_image t;
  // The three symbols at 0x1000 with size 0x20 come out as one, with the other two as its aliases.
  t.image.symbols = {
      symbol("__memcpy", 0x1000, 0x20, 1, 0),  // alias of memcpy
      symbol("memcpy_local", 0x1000, 0x20, 1, 2),
      symbol("memcpy", 0x1000, 0x20, 1, 0),
      symbol("inner", 0x1008, 0x8),     // inside memcpy: no bytes of its own
      symbol("overlap", 0x1018, 0x18),  // shares 8 bytes with memcpy
      symbol("tail", 0x10F0, 0x40),     // runs past the section's end
      symbol("elsewhere", 0x1040, 0x10, 2),  // another section's symbol
  };
  const image_attribution result = t.attribute();
  ASSERT_EQ(result.sections.size(), 1u);
  const section_attribution& text = result.sections[0];
  // Four entries remain: memcpy with its aliases, overlap, tail and the remainder. inner lies
  // wholly inside memcpy and adds nothing, and elsewhere belongs to section 2.
  ASSERT_EQ(text.symbols.size(), 4u);
  EXPECT_EQ(text.symbols[0].name, "memcpy");
  EXPECT_EQ(text.symbols[0].aliases,
            (std::vector<std::string>{"__memcpy", "memcpy_local"}));
  EXPECT_EQ(text.symbols[0].size, 0x20u);
  EXPECT_EQ(text.symbols[1].name, "overlap");
  // overlap spans 0x1018 to 0x1030, but memcpy holds the bytes up to 0x1020, so overlap keeps
  // 0x1020 to 0x1030.
  EXPECT_EQ(text.symbols[1].address, 0x1020u);
  EXPECT_EQ(text.symbols[1].size, 0x10u);
  EXPECT_EQ(text.symbols[2].name, "tail");
  // tail spans 0x10F0 to 0x1130 and is cut at the section's end, 0x1100, keeping 0x10.
  EXPECT_EQ(text.symbols[2].size, 0x10u);
  EXPECT_EQ(text.symbols[3].name, kSectionRemainder);
  // The bytes no symbol covers, 0x100 - 0x20 - 0x10 - 0x10 = 0xC0, form one remainder entry, so
  // the symbol sizes add up to the whole section.
  EXPECT_EQ(text.symbols[3].size, 0x100u - 0x20 - 0x10 - 0x10);
  EXPECT_EQ(symbol_bytes(text), 0x100u);
  // The file split covers every byte of the section as well.
  EXPECT_EQ(file_bytes(text), 0x100u);
}

TEST(AttributeImage, FilesFromUnitsThenFileSymbolsThenUnknown) {
  text_image t;
  // Index 0 of symbol_files is startup.s, the file that the symbol named local passes as its last
  // argument.
  t.image.symbol_files = {"startup.s"};
  t.image.symbols = {
      symbol("in_unit", 0x1000, 0x10),
      symbol("variable", 0x1040, 0x10),
      symbol("local", 0x1080, 0x10, 1, 2, 0),
      symbol("global", 0x10C0, 0x10),
  };
  image_unit main_c;
  main_c.file = "/src/main.c";
  // main.c's range, 0x1000 to 0x1020, gives it in_unit's 0x10 bytes and the 0x10 bytes that
  // follow.
  main_c.range_starts = {0x1000};
  main_c.range_ends = {0x1020};  // 0x10 bytes of it no symbol covers
  // The variable address ties the symbol starting at 0x1040 to main.c, bringing main.c to 0x30
  // bytes.
  main_c.variables = {0x1040};
  t.image.units = {main_c};
  t.image.has_debug_info = true;

  const image_attribution result = t.attribute();
  const section_attribution& text = result.sections[0];
  const auto bytes_of = [&](const std::string& file) {
    for (const attributed_file& f : text.files) {
      if (result.files[f.file] == file) return f.size;
    }
    return std::uint64_t{0};
  };
  EXPECT_EQ(bytes_of("/src/main.c"), 0x30u);
  EXPECT_EQ(bytes_of("startup.s"), 0x10u);
  // Unknown gets global's 0x10 bytes plus the gaps outside main.c's range, 0x20 + 0x30 + 0x30 +
  // 0x30 = 0xB0, which makes 0xC0.
  EXPECT_EQ(bytes_of(kUnknownFile), 0x100u - 0x40);
  // In address order symbols[1] is the variable symbol, which takes main.c, and symbols[3] is
  // global, which has no file.
  EXPECT_EQ(result.files[text.symbols[1].file], "/src/main.c");
  EXPECT_EQ(result.files[text.symbols[3].file], kUnknownFile);
  EXPECT_EQ(result.files[text.files[0].file], kUnknownFile);  // largest first
  EXPECT_EQ(file_bytes(text), 0x100u);
}

TEST(AttributeImage, WithoutASymbolTableTheSectionSaysSo) {
  text_image t;
  t.image.has_symbol_table = false;
  const image_attribution result = t.attribute();
  ASSERT_EQ(result.sections[0].symbols.size(), 1u);
  EXPECT_EQ(result.sections[0].symbols[0].name, kNoSymbolTable);
  // The single entry covers the section's full 0x100 bytes.
  EXPECT_EQ(result.sections[0].symbols[0].size, 0x100u);
}

TEST(MatchImage, NamesAndAddressesAsEachTypeReadsThem) {
  struct {
    const char* type;
    const char* placed_name;
    std::uint32_t placed_address;
    std::uint64_t image_address;
    bool matched;
  } cases[] = {
      {"Orbo_mem32_unlimited", "text", 0x1000, 0x1000, true},
      {"Orbo_mem32_unlimited", ".text", 0x1000, 0x1000, false},
      {"Orbo", ".text", 0x02DF0000, 0xFEDF0000, true},  // the 26-bit mask
      {"Orbo", ".text", 0x02DF0000, 0x02DF0000, true},
      {"Orbo", ".text", 0x02DF0000, 0xFEDF0010, false},
      {"Vexa", ".text  ", 0x1000, 0x1000, true},  // blanks before the dots
  };
  for (const auto& c : cases) {
    memory_report report;
    // One PROGRAM entry spans the whole 32-bit range, so only the naming and the address decide
    // each case.
    report.definition.program_list.push_back({0, 0xFFFFFFFF});
    report.program_sections.insert_by_address(
        placed(c.placed_name, c.placed_address, 0x100));
    elf_image image;
    image.sections.push_back(in_image(1, ".text", c.image_address, 0x100));
    arrange(report);
    const image_match match = match_image(c.type, report, image);
    EXPECT_EQ(match.ranges[0].matched, c.matched)
        << c.type << " " << c.placed_name;
    // A section left unmatched is listed once in not_placed.
    EXPECT_EQ(match.not_placed.size(), c.matched ? 0u : 1u) << c.type;
  }
}

TEST(MatchImage, TellsWhyASectionIsNotInTheImage) {
  memory_report report;
  report.definition.program_list.push_back({0, 0x10000});
  report.definition.extern_list.push_back({0x8000, 0x100});
  report.program_sections.insert_by_address(placed("text", 0x1000, 0x100));
  report.program_sections.insert_by_address(placed("rodata", 0x2000, 0x100));
  report.program_sections.insert_by_address(
      placed("extern_memory_1", 0x8000, 0x100));
  elf_image image;
  image.sections.push_back(in_image(1, ".text", 0x1000, 0x80));
  arrange(report);
  const image_match match = match_image("Orbo_mem32_unlimited", report, image);
  // No range matches. text finds .text at its address, but 0x80 long instead of 0x100. rodata has
  // no image section at all. extern_memory_1 sits in the EXTERN block at 0x8000, so its reason is
  // the definition block.
  EXPECT_EQ(match.matched, 0u);
  EXPECT_EQ(match.ranges[0].reason, unmatched_reason::size_differs);
  EXPECT_EQ(match.ranges[0].image_size, 0x80u);
  EXPECT_EQ(match.ranges[1].reason, unmatched_reason::not_in_image);
  EXPECT_EQ(match.ranges[2].reason, unmatched_reason::definition_block);
}

TEST(MatchImage, ZildCopiesMovesAndStackFindTheirBytes) {
  memory_report report;
  report.definition.program_list.push_back({0, 0x20000});
  report.definition.memory_list.push_back({0x03FF8000, 0x6000});
  report.definition.memory_list.push_back({0x1FFFE000, 0x2000});
  report.program_sections.insert_by_address(placed("rodata", 0x3EFC, 0x124));
  report.memory_sections.insert_by_address(placed(".data", 0x03FF8000, 0x124));
  report.memory_sections.insert_by_address(
      placed("stack", 0x1FFFF000, 0x1000, 1));
  elf_image image;
  // The image's .data lies at 0x3EFC with the same 0x124 bytes as both rodata and the map's .data,
  // so ranges 0 and 1 both point there.
  image.sections.push_back(in_image(3, ".data", 0x3EFC, 0x124));
  image.sections.push_back(in_image(4, ".data_begin", 0x1FFF8000, 0));
  // The stack has no image section: its range comes from the two markers, 0x1FFFF000 to
  // 0x20000000, which is 0x1000, the placed stack's size.
  image.markers = {{"__stack_begin", 0x1FFFF000}, {"__stack_end", 0x20000000}};
  arrange(report);
  const image_match match = match_image("Zild", report, image);
  ASSERT_EQ(match.ranges.size(), 3u);
  for (const image_range& range : match.ranges) EXPECT_TRUE(range.matched);
  EXPECT_EQ(match.ranges[0].address, 0x3EFCu);
  EXPECT_EQ(match.ranges[1].address, 0x3EFCu);  // the bytes of .data
  EXPECT_FALSE(match.ranges[2].in_section);
  EXPECT_EQ(match.ranges[2].address, 0x1FFFF000u);
  EXPECT_TRUE(match.not_placed.empty());
}

TEST(MatchImage, LoadCopiesInProgramMemoryCountUnlessPlacedThere) {
  memory_report report;
  report.definition.program_list.push_back({0x08000000, 0x10000});
  report.definition.memory_list.push_back({0x20000000, 0x5000});
  report.program_sections.insert_by_address(placed("text", 0x08000000, 0x100));
  report.program_sections.insert_by_address(placed("copied", 0x08000200, 0x10));
  report.memory_sections.insert_by_address(placed("data", 0x20000000, 0x10));
  report.memory_sections.insert_by_address(placed("sdata", 0x20000010, 0x10));
  elf_image image;
  image.sections.push_back(in_image(1, ".text", 0x08000000, 0x100));
  image.sections.push_back(in_image(2, ".data", 0x20000000, 0x10));
  image.sections.back().load_address = 0x08000100;  // counted
  image.sections.push_back(in_image(3, ".sdata", 0x20000010, 0x10));
  image.sections.back().load_address = 0x08000200;  // "copied" holds it
  arrange(report);
  const image_match match = match_image("Orbo_mem32_unlimited", report, image);
  // .data runs at 0x20000000 but loads at 0x08000100, inside PROGRAM 0 and past the end of text,
  // so its copy is counted. .sdata loads at 0x08000200, where copied already holds 0x10 bytes, so
  // it is not counted again.
  ASSERT_EQ(match.load_copies.size(), 2u);
  EXPECT_TRUE(match.load_copies[0].counted);
  EXPECT_EQ(match.load_copies[0].program_entry, 0);
  EXPECT_FALSE(match.load_copies[1].counted);
  // Only the counted copy adds to load_copy_bytes: 0x10, not 0x20.
  EXPECT_EQ(match.load_copy_bytes, 0x10u);
}

}  // namespace
}  // namespace morvek
