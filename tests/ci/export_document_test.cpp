/*
 * Tests export_document and its JSON text, write_csv and snapshot_from_document against hand-built
 * analysis results. Each test fills definition lists, searches and sections, arranges both section
 * lists, runs compute_figures, and then exports, in that order. The checks trace exact figures,
 * including bit sections, wrapped segment free space and overlaps between definition entries, into
 * the document and its audit part. They also check that the document reads back into a
 * build_snapshot and that malformed documents are rejected with a message naming the field.
 */
#include "ci/export_document.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ci/snapshot.h"

namespace morvek {
namespace {

using json = nlohmann::json;

map_section section(const char* name, std::uint32_t address, std::uint32_t size,
                    std::int32_t area, std::int32_t bit_flag = 0) {
  map_section s;
  s.name = name;
  s.address = address;
  s.size = size;
  s.area_index = area;
  s.bit_flag = bit_flag;
  return s;
}

// A valid search from its all- and any-terms; its text becomes ".text " for all-term .text and
// "|.rodata |.text " for any-terms .rodata and .text.
search_def search(std::vector<std::string> all, std::vector<std::string> any) {
  search_def s;
  s.all_terms = std::move(all);
  s.any_terms = std::move(any);
  s.valid = true;
  return s;
}

// Two segments, the second used beyond its size; one RAM area with a bit
// section; an EEPROM entry across both segments; a section no search
// matches and a name that two sections carry.
void fill(analysis& result) {
  // The fourth input, the EEPROM project, is empty, so the document's inputs.eeprom_project is
  // null.
  result.inputs = {"Orbo", "def.txt", "map.txt", ""};
  result.has_sections = true;
  memory_report& report = result.report;
  // Two program entries give a ROM total of 0x1100; segment 1 is 0x100 long but holds the
  // 0x180-byte second .text.
  report.definition.program_list = {{0x0, 0x1000}, {0x1000, 0x100}};
  report.definition.memory_list = {{0x8000, 0x100}};
  // The EEPROM entry spans 0xFF0 to 0x1010, across the boundary at 0x1000, so it overlaps both
  // program entries.
  report.definition.eeprom_list = {{0xFF0, 0x20}};
  report.searches = {search({".text"}, {}), search({}, {".rodata", ".text"})};
  report.program_sections.insert_by_address(section(".text", 0x0, 0x800, 0));
  report.program_sections.insert_by_address(
      section(".rodata", 0x800, 0x100, 0));
  report.program_sections.insert_by_address(section("odd", 0x900, 0x10, 0));
  report.program_sections.insert_by_address(section(".text", 0x1000, 0x180, 1));
  report.memory_sections.insert_by_address(section(".bss", 0x8000, 0x80, 0));
  report.memory_sections.insert_by_address(section("flags", 0x8080, 12, 0, 1));
  report.program_sections.arrange();
  report.memory_sections.arrange();
  compute_figures(report);
  result.dropped = {
      {section(".comment", 0x0, 0x39, -1), drop_reason::name_list},
      {section(".data_begin", 0x20, 0, -1), drop_reason::zero_size}};
}

json exported(const analysis& result) {
  return json::parse(document_text(export_document(result)));
}

TEST(ExportDocument, HoldsTheExactFiguresAndTheAudit) {
  analysis result;
  fill(result);
  const json document = exported(result);

  EXPECT_EQ(document["schema"], 1);
  EXPECT_EQ(document["status"], "ok");
  EXPECT_TRUE(document["inputs"]["eeprom_project"].is_null());
  EXPECT_EQ(document["memory_definition"]["program"][1]["start_hex"],
            "0x00001000");

  // RAM: 0x80 bytes and 12 bits; the percent rounds the bits to 2 bytes.
  EXPECT_EQ(document["ram"]["used"], 129.5);
  EXPECT_EQ(document["ram"]["free"], 126.5);
  EXPECT_EQ(document["ram"]["percent"], 130 * 100.0 / 256);
  // ROM used 0xA90 is 0x800 + 0x100 + 0x10 + 0x180, every program section.
  EXPECT_EQ(document["rom"]["used"], 0xA90);
  // Free space is unsigned 32-bit: 0x100 - 0x180 wraps to 0xFFFFFF80.
  EXPECT_EQ(document["segments"][1]["free"], 0xFFFFFF80u);  // wrapped
  EXPECT_EQ(document["searches"][0]["text"], ".text ");
  // Search 0 counts only the first .text (0x800), and search 1 only .rodata (0x100); together they
  // make the 0x900 accounted bytes.
  EXPECT_EQ(document["searches"][0]["total"], 0x800);
  EXPECT_EQ(document["searches"][1]["total"], 0x100);
  EXPECT_EQ(document["accounted"]["bytes"], 0x900);

  const json& sections = document["sections"];
  // Sections are ordered program first, by address, then memory, so index 2 is "odd" at 0x900 and
  // index 5 is "flags".
  ASSERT_EQ(sections.size(), 6u);
  EXPECT_EQ(sections[2]["name"], "odd");
  EXPECT_TRUE(sections[2]["claimed_by"].is_null());
  EXPECT_EQ(sections[3]["claimed_by"], 0);
  EXPECT_EQ(sections[3]["segment"], 1);
  EXPECT_EQ(sections[5]["list"], "memory");
  EXPECT_EQ(sections[5]["bit_flag"], 1);
  EXPECT_TRUE(sections[5]["segment"].is_null());

  EXPECT_EQ(document["claims"][1]["name"], ".rodata");
  EXPECT_EQ(document["claims"][1]["search"], 1);
  // The second .text is matched by both searches, and both are ambiguous.
  ASSERT_EQ(document["ambiguities"].size(), 3u);
  // 0x180 * 2 + 0x800 is 0xB00, which is 2816 bytes.
  EXPECT_EQ(document["ambiguous"]["bytes"], 0x180 * 2 + 0x800);

  const json& audit = document["audit"];
  ASSERT_EQ(audit["dropped_sections"].size(), 2u);
  EXPECT_EQ(audit["dropped_sections"][0]["reason"], "name_list");
  EXPECT_EQ(audit["dropped_sections"][1]["reason"], "zero_size");
  // Addresses are formatted as 0x followed by eight zero-padded hex digits.
  EXPECT_EQ(audit["dropped_sections"][1]["address_hex"], "0x00000020");
  // The breakdown adds up to the ROM used.
  EXPECT_EQ(audit["unmatched"]["bytes"], 0x10);
  EXPECT_EQ(audit["unmatched"]["sections"], 1);
  EXPECT_EQ(audit["not_counted_again"]["bytes"], 0x180);
  ASSERT_EQ(audit["segments_over"].size(), 1u);
  EXPECT_EQ(audit["segments_over"][0]["index"], 1);
  EXPECT_EQ(audit["segments_over"][0]["excess"], 0x80);
  EXPECT_TRUE(audit["ram_over"].is_null());
  EXPECT_TRUE(audit["rom_over"].is_null());
  ASSERT_EQ(audit["overlapping_entries"].size(), 2u);
  // This is the overlap of program entry 1 (from 0x1000) with the EEPROM entry up to its end at
  // 0x1010, which is 4096 to 4112.
  EXPECT_EQ(audit["overlapping_entries"][1],
            json::parse(R"({"first": {"list": "program", "index": 1},
                            "second": {"list": "eeprom", "index": 0},
                            "start": 4096, "end": 4112})"));
}

// 300 identical MEMORY entries and a PROGRAM entry across them make 45,150
// pairs: the document lists the first 100 and counts the rest, and lists the
// one group with its first 100 entries.
TEST(ExportDocument, ListsOverlapsUpToACapAndCountsTheRest) {
  analysis result;
  result.inputs = {"Orbo", "d", "m", ""};
  result.report.definition.program_list = {{0x0, 0x10000}};
  // 300 entries plus the program entry make 301 overlapping entries, and 301 * 300 / 2 = 45150
  // pairs.
  result.report.definition.memory_list.assign(300, {0x8000, 0x100});
  compute_figures(result.report);
  const json audit = exported(result)["audit"];

  ASSERT_EQ(audit["overlapping_entries"].size(), 100u);
  // The 100th listed pair is still program 0 against memory 99, so all of the program entry's
  // pairs come before pairs among the memory entries.
  EXPECT_EQ(audit["overlapping_entries"][99],
            json::parse(R"({"first": {"list": "program", "index": 0},
                            "second": {"list": "memory", "index": 99},
                            "start": 32768, "end": 33024})"));
  EXPECT_EQ(audit["overlapping_entries_not_listed"], 301 * 300 / 2 - 100);
  ASSERT_EQ(audit["overlap_groups"].size(), 1u);
  const json& group = audit["overlap_groups"][0];
  EXPECT_EQ(group["start"], 0x8000);
  EXPECT_EQ(group["end"], 0x8100);
  EXPECT_EQ(group["entry_count"], 301);
  ASSERT_EQ(group["entries"].size(), 100u);
  EXPECT_EQ(group["entries"][0],
            json::parse(R"({"list": "program", "index": 0})"));
  EXPECT_EQ(group["entries"][99],
            json::parse(R"({"list": "memory", "index": 98})"));
  // 301 entries minus the 100 listed leaves 201.
  EXPECT_EQ(group["entries_not_listed"], 201);
}

TEST(ExportDocument, WritesNullForADivisionByZero) {
  analysis result;
  result.inputs = {"Vexa", "d", "m", "e"};
  // A zero-length program entry makes the ROM and segment totals 0, so their percents and every
  // share are null rather than a division result.
  result.report.definition.program_list = {{0, 0}};
  result.report.searches = {search({"x"}, {})};
  compute_figures(result.report);
  result.has_eep = true;
  result.eep.once_data_size = 16;
  const json document = exported(result);

  // No sections were inserted, so the status is no_sections.
  EXPECT_EQ(document["status"], "no_sections");
  EXPECT_TRUE(document["ram"]["percent"].is_null());
  EXPECT_TRUE(document["rom"]["percent"].is_null());
  EXPECT_TRUE(document["segments"][0]["percent"].is_null());
  EXPECT_TRUE(document["searches"][0]["share"].is_null());
  EXPECT_TRUE(document["accounted"]["share"].is_null());
  EXPECT_EQ(document["eeprom_project"]["used"], 16);
  // With only once_data_size set, the EEPROM part reports 16 used and 100 percent, while its
  // triple part, with nothing set, has a null percent.
  EXPECT_EQ(document["eeprom_project"]["percent"], 100.0);
  EXPECT_TRUE(document["eeprom_project"]["triple"]["percent"].is_null());
  // ROM used 0 of 0 is not beyond its total.
  EXPECT_TRUE(document["audit"]["rom_over"].is_null());

  // compare and check see that this build placed nothing.
  build_snapshot snapshot;
  std::string message;
  // snapshot_from_document fills the snapshot and returns false with a message on a malformed
  // document.
  ASSERT_TRUE(snapshot_from_document(document, snapshot, message)) << message;
  EXPECT_FALSE(snapshot.has_sections);
}

TEST(ExportDocument, ReadsBackAsASnapshot) {
  analysis result;
  fill(result);
  build_snapshot snapshot;
  std::string message;
  ASSERT_TRUE(snapshot_from_document(exported(result), snapshot, message))
      << message;
  EXPECT_TRUE(snapshot.has_sections);
  EXPECT_EQ(snapshot.map, "map.txt");
  EXPECT_EQ(snapshot.ram.used, 129.5);
  EXPECT_EQ(snapshot.rom.total, 0x1100);
  ASSERT_EQ(snapshot.segments.size(), 2u);
  EXPECT_EQ(snapshot.segments[1].used, 0x180);
  ASSERT_EQ(snapshot.searches.size(), 2u);
  // The snapshot keeps the search's text exactly as exported.
  EXPECT_EQ(snapshot.searches[1].text, "|.rodata |.text ");
  ASSERT_EQ(snapshot.sections.size(), 6u);
  EXPECT_TRUE(snapshot.sections[5].bits);
  // 12 bits read back as 1.5 bytes.
  EXPECT_EQ(snapshot.sections[5].bytes(), 1.5);
}

// Fields with a comma, newline or quote are wrapped in quotes, with inner quotes doubled; a
// dropped section gets the list "dropped", empty area, segment and claim columns, and its reason.
TEST(WriteCsv, QuotesFieldsAndListsDroppedSections) {
  analysis result;
  result.report.definition.program_list = {{0, 0x100}};
  result.report.searches = {search({}, {"data"})};
  result.report.program_sections.insert_by_address(
      section(".data, initialized", 0x10, 0x20, 0));
  result.report.program_sections.insert_by_address(
      section("RESERVED0\n", 0x40, 0x10, 0));
  result.report.memory_sections.insert_by_address(
      section("say \"hi\"", 0x2000, 3, 0, 1));
  result.report.program_sections.arrange();
  result.report.memory_sections.arrange();
  compute_figures(result.report);
  result.dropped = {
      {section(".text", 0x200, 0x10, -1), drop_reason::outside_entries}};
  std::ostringstream out;
  write_csv(result, out);
  // ".data, initialized" is claimed by search 0 through its any-term "data"; "RESERVED0\n" matches
  // nothing, so its claimed_by is empty; a memory section has no segment.
  EXPECT_EQ(out.str(),
            "name,address,address_hex,size,bit_flag,list,area_index,segment,"
            "claimed_by,reason\n"
            "\".data, initialized\",16,0x00000010,32,0,program,0,0,0,\n"
            "\"RESERVED0\n\",64,0x00000040,16,0,program,0,0,,\n"
            "\"say \"\"hi\"\"\",8192,0x00002000,3,1,memory,0,,,\n"
            ".text,512,0x00000200,16,0,dropped,,,,outside_entries\n");
}

// Each case carries the fields the earlier cases lacked, so it gets past their checks and fails on
// the next field.
TEST(ReadSnapshot, NamesWhatIsWrongWithADocument) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"[1, 2]", "not an export document (no JSON object)"},
      {R"({"schema": 2})", "not an export document of schema 1"},
      {R"({"schema": "1"})", "not an export document of schema 1"},
      {R"({"schema": 1})", "'inputs' is missing"},
      {R"({"schema": 1, "inputs": {"type": "Orbo", "map": 3}})",
       "'inputs.map' is not a string"},
      {R"({"schema": 1, "inputs": {"type": "Orbo", "map": "m"}})",
       "'status' is missing"},
      {R"({"schema": 1, "inputs": {"type": "Orbo", "map": "m"},
           "status": "empty"})",
       "'status' is neither ok nor no_sections"},
      {R"({"schema": 1, "inputs": {"type": "Orbo", "map": "m"}, "status": "ok",
           "ram": {"total": 1, "used": 1, "percent": null},
           "rom": {"total": 1, "used": 1, "percent": 1},
           "segments": {}})",
       "'segments' is not an array"},
      {R"({"schema": 1, "inputs": {"type": "Orbo", "map": "m"}, "status": "ok",
           "ram": {"total": 1, "used": 1, "percent": null},
           "rom": {"total": 1, "used": 1, "percent": 1},
           "segments": [{"total": 1, "used": "1", "percent": 1}]})",
       "'segments[0].used' is not a number"},
      {R"({"schema": 1, "inputs": {"type": "Orbo", "map": "m"}, "status": "ok",
           "ram": {"total": 1, "used": 1, "percent": null},
           "rom": {"total": 1, "used": 1, "percent": 1},
           "segments": [], "searches": [],
           "sections": [{"name": "a", "list": "program", "area_index": 1e300,
                         "size": 1, "bit_flag": 0}]})",
       "'sections[0].area_index' is not an integer"},
      {R"({"schema": 1, "inputs": {"type": "Orbo", "map": "m"}, "status": "ok",
           "ram": {"total": 1, "used": 1, "percent": null},
           "rom": {"total": 1, "used": 1, "percent": 1},
           "segments": [], "searches": [],
           "sections": [{"name": "a", "list": "dropped", "area_index": 0,
                         "size": 1, "bit_flag": 0}]})",
       "'sections[0].list' is neither program nor memory"},
  };
  for (const auto& c : cases) {
    build_snapshot snapshot;
    std::string message;
    EXPECT_FALSE(snapshot_from_document(json::parse(c.text), snapshot, message))
        << c.text;
    EXPECT_EQ(message, c.message) << c.text;
  }
}

}  // namespace
}  // namespace morvek
