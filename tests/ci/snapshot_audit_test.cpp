/*
 * Tests read_audit, which reads the inputs and audit objects of an export document into
 * audit_figures through a field_reader. The figures hold the dropped sections, the overlap groups
 * with their entries named, and the overused RAM, ROM and segments. The reader keeps the first
 * error in the string it was built with, and ok() tells whether one arose.
 */
#include "ci/snapshot_audit.h"

#include <gtest/gtest.h>

namespace morvek {
namespace {

using json = nlohmann::json;

// The inputs and the audit of an export document, with `audit` in place of
// the audit's fields.
json document(const char* audit) {
  return json::parse(std::string(R"({"inputs": {"memory_definition": "t.def"},
                                     "audit": )") +
                     audit + "}");
}

TEST(ReadAudit, TakesWhatTheFindingsShow) {
  const json read = document(R"({
      "dropped_sections": [{"name": "flags", "address": 16, "size": 19,
                            "bit_flag": 1, "reason": "outside_entries"}],
      "overlapping_entries": [],
      "overlap_groups": [{"start": 4096, "end": 8192, "entry_count": 3,
                          "entries": [{"list": "program", "index": 0},
                                      {"list": "eeprom", "index": 2}],
                          "entries_not_listed": 1}],
      "segments_over": [{"index": 1, "used": 300, "total": 256,
                         "excess": 44}],
      "ram_over": null,
      "rom_over": {"used": 4100.5, "total": 4096, "excess": 4.5}})");
  std::string message;
  field_reader reader(message);
  audit_figures audit;
  read_audit(reader, read, audit);
  ASSERT_TRUE(reader.ok()) << message;
  EXPECT_EQ(audit.memory_definition, "t.def");
  ASSERT_EQ(audit.dropped.size(), 1u);
  EXPECT_EQ(audit.dropped[0].name, "flags");
  // bit_flag 1 reads as the boolean bits.
  EXPECT_TRUE(audit.dropped[0].bits);
  EXPECT_EQ(audit.dropped[0].reason, "outside_entries");
  ASSERT_EQ(audit.overlaps.size(), 1u);
  EXPECT_EQ(audit.overlaps[0].entry_count, 3u);
  // An entry reads as its list name in capitals and its index, so program 0 gives "PROGRAM 0";
  // entries_not_listed adds nothing to this list.
  EXPECT_EQ(audit.overlaps[0].entries,
            (std::vector<std::string>{"PROGRAM 0", "EEPROM 2"}));
  // RAM and ROM first, then the segments.
  ASSERT_EQ(audit.overuse.size(), 2u);
  // ram_over is null, so no RAM entry appears and ROM comes first, with its fractional excess of
  // 4.5.
  EXPECT_EQ(audit.overuse[0].what, "ROM");
  EXPECT_EQ(audit.overuse[0].excess, 4.5);
  EXPECT_EQ(audit.overuse[1].what, "Segment 1");
  EXPECT_EQ(audit.overuse[1].used, 300);
}

// The cases show the read order: dropped_sections before overlap_groups, overlap_groups before
// ram_over, and ram_over before segments_over, because each case leaves out fields that a later
// read would also name. overlapping_entries is never named, though every case leaves it out.
TEST(ReadAudit, NamesTheFirstFieldThatIsWrong) {
  const struct {
    std::string audit;
    const char* message;
  } cases[] = {
      {"[]", "'audit' is not an object"},
      {R"({"dropped_sections": [{"name": "a", "address": 0, "size": "4",
                                 "bit_flag": 0, "reason": "x"}]})",
       "'audit.dropped_sections[0].size' is not a number"},
      {R"({"dropped_sections": [], "overlap_groups": [{"start": 0, "end": 1,
          "entry_count": 2, "entries": [{"list": "program"}]}]})",
       "'audit.overlap_groups[0].entries[0].index' is missing"},
      {R"({"dropped_sections": [], "overlap_groups": [], "ram_over": 5})",
       "'audit.ram_over' is neither null nor an object"},
      {R"({"dropped_sections": [], "overlap_groups": [], "ram_over": null,
          "rom_over": null})",
       "'audit.segments_over' is missing"},
  };
  for (const auto& c : cases) {
    std::string message;
    field_reader reader(message);
    audit_figures audit;
    read_audit(reader, document(c.audit.c_str()), audit);
    // Each case gets a fresh message and reader, because each case expects its own first error.
    EXPECT_EQ(message, c.message) << c.audit;
  }
}

}  // namespace
}  // namespace morvek
