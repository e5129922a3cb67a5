/*
 * Tests read_memory_picture, which turns the JSON export document built by the picture fixture
 * into a memory_picture. The picture holds the entry lists, the sections in report order, the
 * sections outside every entry, the overlaps, and any symbols and files of each section. When a
 * field is wrong the call returns false and writes a message naming the first field it cannot
 * read. Each test edits a fresh copy of the fixture document before reading it.
 */
#include "ci/memory_picture.h"

#include <gtest/gtest.h>

#include "picture_fixture.h"

namespace morvek {
namespace {

using json = nlohmann::json;

TEST(MemoryPicture, ReadsEntriesSectionsOutsideAndOverlaps) {
  json document = morvek_test::picture_document();
  // Sets the audit's overlaps to a single one between PROGRAM 1 and EEPROM 0; 4096 to 8192 is
  // 0x1000 to 0x2000, which the last checks read back.
  document["audit"]["overlapping_entries"] = json::parse(
      R"([{"first": {"list": "program", "index": 1},
           "second": {"list": "eeprom", "index": 0},
           "start": 4096, "end": 8192}])");
  memory_picture picture;
  std::string message;
  ASSERT_TRUE(read_memory_picture(document, picture, message)) << message;

  ASSERT_EQ(picture.program.size(), 2u);
  EXPECT_EQ(picture.program[1].start, 0x1000u);
  // The fixture's second PROGRAM entry starts at 0x1000 and is 0x1000 long, so its end is 0x2000.
  EXPECT_EQ(picture.program[1].end(), 0x2000u);
  EXPECT_EQ(picture.reserved.at(0).list, entry_list::reserved);
  EXPECT_EQ(picture.extern_blocks.at(0).start, 0x1F00u);
  EXPECT_EQ(picture.eeprom.size(), 1u);
  EXPECT_EQ(picture.searches.size(), 2u);

  // Report order: program sections by address, then RAM sections.
  const struct {
    const char* name;
    bool program;
    // area_index counts within the section's own kind: the second .text lies in PROGRAM entry 1,
    // and both RAM sections lie in MEMORY entry 0.
    std::size_t area;
    // Both .text sections have claimed_by 0, the first search, which names .text; the markup-named
    // section and the RAM sections, which no search takes, have -1.
    int claimed_by;
    // Bytes are a double so that a bit section can count a fraction of a byte: flags has size 12
    // with its bit flag set and reads as 12 / 8 = 1.5.
    double bytes;
  } expected[] = {
      {".text", true, 0, 0, 0x800}, {"</script><b>&", true, 0, -1, 0x100},
      {".text", true, 1, 0, 0x180}, {".bss", false, 0, -1, 0x80},
      {"flags", false, 0, -1, 1.5},
  };
  ASSERT_EQ(picture.sections.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const picture_section& s = picture.sections[i];
    // index records each section's place in report order, starting at 0.
    EXPECT_EQ(s.index, i);
    EXPECT_EQ(s.name, expected[i].name) << i;
    EXPECT_EQ(s.program, expected[i].program) << i;
    EXPECT_EQ(s.area_index, expected[i].area) << i;
    EXPECT_EQ(s.claimed_by, expected[i].claimed_by) << i;
    EXPECT_EQ(s.bytes(), expected[i].bytes) << i;
    // The fixture gives no section a symbol list.
    EXPECT_FALSE(s.has_symbols) << i;
  }
  // Only the section that no entry holds, not the one the reader left out.
  ASSERT_EQ(picture.outside.size(), 1u);
  // far lies at 0x50000, beyond every entry of the fixture.
  EXPECT_EQ(picture.outside[0].name, "far");
  EXPECT_TRUE(picture.outside[0].outside);

  ASSERT_EQ(picture.overlaps.size(), 1u);
  EXPECT_EQ(picture.overlaps[0].second_list, entry_list::eeprom);
  EXPECT_EQ(picture.overlaps[0].end, 0x2000u);
}

TEST(MemoryPicture, ReadsTheImagesSymbolsAndFilesWhereTheDocumentHasThem) {
  json document = morvek_test::picture_document();
  document["sections"][0]["symbols"] = json::parse(
      R"json([{"name": "main", "kind": "function", "size": 1536, "file": "a.c"},
              {"name": "(rest)", "kind": "remainder", "size": 512,
               "file": null}])json");
  document["sections"][0]["files"] =
      json::parse(R"([{"file": "a.c", "size": 2048}])");
  document["sections"][1]["symbols"] = nullptr;  // not in the image
  memory_picture picture;
  std::string message;
  ASSERT_TRUE(read_memory_picture(document, picture, message)) << message;
  // Both picture-wide flags turn true even though section 1 has a null symbol list.
  EXPECT_TRUE(picture.has_symbols);
  EXPECT_TRUE(picture.has_files);
  const picture_section& text = picture.sections[0];
  ASSERT_EQ(text.symbols.size(), 2u);
  EXPECT_EQ(text.symbols[0].name, "main");
  // The remainder entry reads even with a null file, and its size is kept like any symbol's.
  EXPECT_EQ(text.symbols[1].size, 512);
  ASSERT_EQ(text.files.size(), 1u);
  EXPECT_EQ(text.files[0].name, "a.c");
  EXPECT_FALSE(picture.sections[1].has_symbols);
}

TEST(MemoryPicture, NamesTheFirstFieldItCannotRead) {
  const struct {
    const char* pointer;
    json value;
    const char* message;
  } cases[] = {
      {"/memory_definition/program/1/start", "0x1000",
       "'memory_definition.program[1].start' is not an integer"},
      {"/sections/2/address", -1, "'sections[2].address' is negative"},
      {"/sections", json::object(), "'sections' is not an array"},
      {"/sections/0/symbols", 3, "'sections[0].symbols' is not an array"},
      {"/audit/overlapping_entries", nullptr,
       "'audit.overlapping_entries' is not an array"},
  };
  for (const auto& c : cases) {
    json document = morvek_test::picture_document();
    // Each case overwrites one field through a JSON pointer; the message spells the same path with
    // dots and brackets, so "/sections/2/address" becomes 'sections[2].address'.
    document[json::json_pointer(c.pointer)] = c.value;
    memory_picture picture;
    std::string message;
    EXPECT_FALSE(read_memory_picture(document, picture, message)) << c.pointer;
    EXPECT_EQ(message, c.message);
  }
}

}  // namespace
}  // namespace morvek
