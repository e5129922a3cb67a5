/*
 * Tests write_memory_map, which draws a memory_picture as SVG. It draws one band per entry and
 * places section blocks by address. It adds overlays for reserved, extern and overlapping ranges,
 * a legend, and, when map_options carry changes, marks for a comparison. The helpers build entries
 * and sections, number sections in list order, render to a string and count regex matches.
 * sections_drawn adds up each block's data-n, the number of sections that block stands for.
 */
#include "ci/svg_map.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace morvek {
namespace {

picture_entry entry(entry_list list, std::size_t index, std::uint64_t start,
                    std::uint64_t length) {
  picture_entry e;
  e.list = list;
  e.index = index;
  e.start = start;
  e.length = length;
  return e;
}

picture_section section(std::string name, std::uint64_t address, double size,
                        bool program = true, std::size_t area = 0) {
  picture_section s;
  s.name = std::move(name);
  s.address = address;
  s.size = size;
  s.program = program;
  s.area_index = area;
  return s;
}

// Gives each section its position in the list as index, as read_memory_picture does for a
// document.
void index_sections(memory_picture& picture) {
  for (std::size_t i = 0; i < picture.sections.size(); ++i) {
    picture.sections[i].index = i;
  }
}

std::string draw(const memory_picture& picture, map_options options = {}) {
  std::ostringstream out;
  write_memory_map(picture, options, out);
  return out.str();
}

std::size_t count(const std::string& text, const std::string& pattern) {
  const std::regex re(pattern);
  return static_cast<std::size_t>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), re),
                    std::sregex_iterator()));
}

// The sum of data-n over the blocks the map draws.
std::size_t sections_drawn(const std::string& svg) {
  // Matches only section blocks, whose class begins with "sec " and is followed right away by
  // data-n.
  const std::regex re("class=\"sec [^\"]*\" data-n=\"([0-9]+)\"");
  std::size_t total = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re);
       it != std::sregex_iterator(); ++it) {
    total += std::stoul((*it)[1]);
  }
  return total;
}

TEST(MemoryMap, MergesSectionsTooSmallToDrawAndDrawsEachOnce) {
  memory_picture picture;
  picture.program = {entry(entry_list::program, 0, 0, 0x100000)};
  picture.searches = {".text "};
  // 10,000 sections of 16 bytes: 1/64 of a pixel each, 160 KiB together.
  for (std::uint64_t i = 0; i < 10000; ++i) {
    picture.sections.push_back(section(".t" + std::to_string(i), i * 16, 16));
  }
  picture.sections.push_back(section(".big_table", 0x80000, 0x20000));
  // claimed_by 0 ties the big table to search 0, the one search in picture.searches.
  picture.sections.back().claimed_by = 0;
  index_sections(picture);
  const std::string svg = draw(picture);

  // Merging must lose no section: the data-n counts of all blocks add up to the 10,001 sections,
  // and data-sections states the same total.
  EXPECT_EQ(sections_drawn(svg), 10001u);
  EXPECT_NE(svg.find("data-sections=\"10001\""), std::string::npos);
  // A block spans at most a few pixels: 160 KiB is 150 pixels.
  const std::size_t blocks = count(svg, "class=\"sec ");
  EXPECT_GE(blocks, 30u);
  // 10,000 small sections in 30 to 80 blocks means about 125 to 333 sections per block.
  EXPECT_LE(blocks, 80u);
  EXPECT_NE(svg.find(">.big_table</text>"), std::string::npos);
  // The search's trailing blank is dropped in the legend line.
  EXPECT_NE(svg.find("search 0: .text (orange)"), std::string::npos);
  EXPECT_NE(svg.find("small sections, merged"), std::string::npos);
}

TEST(MemoryMap, MarksBlocksSharedRangesOutsideSectionsAndOverruns) {
  memory_picture picture;
  // PROGRAM 1 starts at 0x800, inside PROGRAM 0, which ends at 0x1000, so the two share 0x800 to
  // 0x1000, the overlap set below.
  picture.program = {entry(entry_list::program, 0, 0, 0x1000),
                     entry(entry_list::program, 1, 0x800, 0x1000)};
  picture.memory = {entry(entry_list::memory, 0, 0x8000, 0x100)};
  picture.eeprom = {entry(entry_list::eeprom, 0, 0x9000, 0x100)};
  // The reserved block, 0xF00 to 0x1000, lies in both PROGRAM entries, so it gets an overlay in
  // each band.
  picture.reserved = {entry(entry_list::reserved, 0, 0xF00, 0x100)};
  // The extern block, 0x1700 to 0x1780, lies only within PROGRAM 1, which spans 0x800 to 0x1800.
  picture.extern_blocks = {entry(entry_list::extern_block, 0, 0x1700, 0x80)};
  picture_overlap shared;
  shared.first_list = entry_list::program;
  shared.first_index = 0;
  shared.second_list = entry_list::program;
  shared.second_index = 1;
  shared.start = 0x800;
  shared.end = 0x1000;
  picture.overlaps = {shared};
  // .bss ends at 0x8110, 0x10 bytes past the MEMORY entry's end at 0x8100, which gives the single
  // past mark checked below.
  picture.sections = {section(".text", 0x0, 0x400),
                      section(".bss", 0x80F0, 0x20, false)};  // runs past
  index_sections(picture);
  // A section outside every entry gets no index and is drawn in a band of its own; with the two
  // sections inside, sections_drawn gives three.
  picture.outside = {section("far", 0x50000, 0x40)};
  picture.outside[0].outside = true;
  const std::string svg = draw(picture);

  EXPECT_EQ(count(svg, "<g class=\"band\""), 5u);  // 2 + 1 + 1 + outside
  // Overlays have a tooltip; the legend's samples do not.
  EXPECT_EQ(count(svg, "<rect class=\"resv\"[^>]*><title>"), 2u);  // both
  EXPECT_EQ(count(svg, "<rect class=\"ext\"[^>]*><title>"), 1u);
  // The shared range is drawn once in each of the two PROGRAM bands.
  EXPECT_EQ(count(svg, "<rect class=\"ovl\"[^>]*><title>"), 2u);
  EXPECT_EQ(count(svg, "class=\"past\""), 1u);
  EXPECT_EQ(count(svg, "class=\"sec out\""), 1u);
  EXPECT_NE(svg.find("Outside every entry: 1 section dropped"),
            std::string::npos);
  // The overlap's tooltip names the other entry of the pair.
  EXPECT_NE(svg.find("shared with PROGRAM 1"), std::string::npos);
  EXPECT_EQ(sections_drawn(svg), 3u);
}

TEST(MemoryMap, DrawsAtMostMaxBandsAndCountsTheRest) {
  memory_picture picture;
  for (std::size_t i = 0; i < 150; ++i) {
    picture.memory.push_back(entry(entry_list::memory, i, 0x1000 * i, 0x100));
  }
  map_options options;
  options.max_bands = 100;
  const std::string svg = draw(picture, options);
  // With 150 MEMORY entries and max_bands 100, the last 50 entries are only counted in one line of
  // text.
  EXPECT_EQ(count(svg, "<g class=\"band\""), 100u);
  EXPECT_NE(svg.find("50 more entries not drawn"), std::string::npos);
}

TEST(MemoryMap, WritesNamesAsTextAndStandsAloneWhenAsked) {
  memory_picture picture;
  picture.program = {entry(entry_list::program, 0, 0, 0x100)};
  picture.sections = {section("</svg><script>&x", 0, 0x80)};
  index_sections(picture);
  map_options options;
  options.title = "map of <a>";
  const std::string inline_svg = draw(picture, options);
  // Names and the title are written as text: the raw markup must not appear, and its escaped form
  // must.
  EXPECT_EQ(inline_svg.find("</svg><script>"), std::string::npos);
  EXPECT_NE(inline_svg.find("&lt;/svg&gt;&lt;script&gt;&amp;x"),
            std::string::npos);
  EXPECT_NE(inline_svg.find("map of &lt;a&gt;"), std::string::npos);
  // Without standalone the output begins directly with "<svg " and holds no style element;
  // standalone adds the XML declaration, the SVG namespace, the style and the hatch pattern.
  EXPECT_EQ(inline_svg.find("<style>"), std::string::npos);
  EXPECT_EQ(inline_svg.rfind("<svg ", 0), 0u);

  options.standalone = true;
  const std::string file = draw(picture, options);
  EXPECT_EQ(file.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "
                       "xmlns=\"http://www.w3.org/2000/svg\"",
                       0),
            0u);
  EXPECT_NE(file.find("<style>"), std::string::npos);
  EXPECT_NE(file.find("<pattern id=\"mv-hatch\""), std::string::npos);
}

TEST(MemoryMap, MarksTheChangesOfAComparison) {
  memory_picture picture;
  picture.program = {entry(entry_list::program, 0, 0, 0x1000)};
  picture.sections = {section(".text", 0, 0x400), section(".new", 0x400, 0x100),
                      section(".same", 0x500, 0x100)};
  index_sections(picture);
  map_changes changes;
  // changes.sections lines up with picture.sections by position. For grown, the number is the old
  // size: 0x300, against 0x400 now.
  changes.sections = {{change_kind::grown, 0x300},
                      {change_kind::added, 0},
                      {change_kind::unchanged, 0x100}};
  // A removed section is not in picture.sections but is still drawn, with the dashed outline its
  // legend line describes.
  changes.removed = {section(".old", 0x800, 0x200)};
  map_options options;
  options.changes = &changes;
  const std::string svg = draw(picture, options);
  EXPECT_EQ(count(svg, "class=\"sec grown\""), 1u);
  EXPECT_EQ(count(svg, "class=\"sec added\""), 1u);
  EXPECT_EQ(count(svg, "class=\"sec same\""), 1u);
  EXPECT_EQ(count(svg, "class=\"sec removed\""), 1u);
  // 768 is 0x300 and 1024 is 0x400; the arrow's '>' comes out as &gt; in the text.
  EXPECT_NE(svg.find("grown: 768 -&gt; 1024 (+256)"), std::string::npos);
  EXPECT_NE(svg.find("removed sections (dashed outline, no fill)"),
            std::string::npos);
}

}  // namespace
}  // namespace morvek
