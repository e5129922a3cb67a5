/*
 * Tests parse_ld_script on linker script text and plan_from_ld_script, which maps each region to a
 * memdef keyword. The cases cover attributes, ORIGIN and LENGTH with their short forms, and
 * expressions with K, M and G suffixes. They also cover octal numbers, references to earlier
 * regions, the error messages for a region that cannot be read, and the regions that sections land
 * in.
 */
#include "ci/ld_script.h"

#include <gtest/gtest.h>

#include "ci/init_memdef.h"

namespace morvek {
namespace {

TEST(LdScript, ReadsTheRegionsOfTheMemoryBlock) {
  // Worked values: 128K - 0x100 = 0x20000 - 0x100 = 0x1FF00. 010 is octal 8. 2 * (3 + 1) * 1K / 2
  // = 0x1000. ORIGIN(A) + LENGTH(A) = 0 + 0x400. 4G - 1 = 0xFFFFFFFF.
  const struct {
    const char* region;
    std::uint64_t origin, length;
  } cases[] = {
      {"FLASH (rx) : ORIGIN = 0x08000000, LENGTH = 1024K", 0x08000000,
       0x100000},
      {"RAM (xrw) : org = 0x20000000 + 0x100, len = 128K - 0x100", 0x20000100,
       0x1FF00},
      {"ram (wxa!ri) : o = 0x80000000 l = 16k", 0x80000000, 0x4000},
      {"X : ORIGIN = 010, LENGTH = 2 * (3 + 1) * 1K / 2", 8, 0x1000},
      {"Y : ORIGIN = ORIGIN(A) + LENGTH(A), LENGTH = 1M", 0x400, 0x100000},
      {"Z : ORIGIN = 0, LENGTH = 4G - 1", 0, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("/* a comment */ MEMORY\n{\n") +
                             "  A (rx) : ORIGIN = 0, LENGTH = 0x400\n  " +
                             c.region + "  // comment\n}\n";
    ld_script script;
    std::string message;
    ASSERT_TRUE(parse_ld_script(text, script, message))
        << c.region << ": " << message;
    ASSERT_EQ(script.regions.size(), 2u) << c.region;
    EXPECT_EQ(script.regions[1].origin, c.origin) << c.region;
    EXPECT_EQ(script.regions[1].length, c.length) << c.region;
    EXPECT_EQ(script.regions[1].line, 4u) << c.region;
  }
}

TEST(LdScript, SaysWhyARegionCannotBeRead) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"SECTIONS { .text : { *(.text) } }", "no MEMORY block with regions"},
      {"MEMORY\n{\n text : ORIGIN = 0, LENGTH = __TEXT_LENGTH__\n}",
       "line 3: the LENGTH of 'text': cannot evaluate '__TEXT_LENGTH__'; "
       "write the number"},
      {"MEMORY { ram : ORIGIN = 0 }",
       "line 1: LENGTH = expected in the "
       "region 'ram'"},
      {"MEMORY { rom (rx) ORIGIN = 0, LENGTH = 1 }",
       "line 1: ':' expected after the region 'rom'"},
      {"MEMORY { a : ORIGIN = LENGTH(b), LENGTH = 1 }",
       "line 1: the ORIGIN of 'a': no region 'b' before this one"},
  };
  // An error names the line, counted from 1, and the region. A name that is not a region cannot be
  // evaluated, and LENGTH(b) is refused unless b comes earlier.
  for (const auto& c : cases) {
    ld_script script;
    std::string message;
    EXPECT_FALSE(parse_ld_script(c.text, script, message)) << c.text;
    EXPECT_EQ(message, c.message) << c.text;
  }
}

TEST(LdScript, PutsRegionsAndSectionsWhereTheLinkerDoes) {
  const char* text = R"(
MEMORY
{
  FLASH (rx)   : ORIGIN = 0x08000000, LENGTH = 512K
  RAM (xrw)    : ORIGIN = 0x20000000, LENGTH = 64K
  CCMRAM (rw)  : ORIGIN = 0x10000000, LENGTH = 64K
  flash (rxai!w) : ORIGIN = 0x20400000, LENGTH = 1M
  data (rw!x)  : ORIGIN = 0x800100, LENGTH = 2K
  eeprom (rw!x) : ORIGIN = 0x810000, LENGTH = 1K
  rom_table    : ORIGIN = 0x1000, LENGTH = 1K
}
SECTIONS
{
  _stack_size = DEFINED(_stack_size) ? _stack_size : 2K;
  .isr_vector : { KEEP(*(.isr_vector)) } >FLASH
  .text : ALIGN(4) { *(.text*) . = ALIGN(4); } >FLASH AT>FLASH :text
  .data : { *(.data*) } >RAM AT> FLASH
  /DISCARD/ : { *(.comment) }
  .ARM.attributes 0 : { *(.ARM.attributes) }
}
)";
  ld_script script;
  std::string message;
  ASSERT_TRUE(parse_ld_script(text, script, message)) << message;
  const init_plan plan = plan_from_ld_script(script, "link.ld");
  // The keywords are expected in MEMORY order. FLASH, flash and the attribute-less rom_table
  // become program; RAM, CCMRAM and data become memory; eeprom becomes eeprom.
  const memdef_keyword expected[] = {
      memdef_keyword::program, memdef_keyword::memory, memdef_keyword::memory,
      memdef_keyword::program, memdef_keyword::memory, memdef_keyword::eeprom,
      memdef_keyword::program};
  ASSERT_EQ(plan.regions.size(), std::size(expected));
  for (std::size_t i = 0; i < plan.regions.size(); ++i) {
    EXPECT_EQ(plan.regions[i].keyword, expected[i]) << plan.regions[i].name;
  }
  // The ROM names are the sections that run from FLASH. .data only loads there and is left out.
  EXPECT_EQ(plan.rom_names, (std::vector<std::string>{".isr_vector", ".text"}));
  // The stack-size assignment and /DISCARD/ yield no section. .ARM.attributes is kept with an
  // empty region.
  ASSERT_EQ(script.sections.size(), 4u);
  EXPECT_EQ(script.sections[2].region, "RAM");
  EXPECT_EQ(script.sections[2].load_region, "FLASH");
  EXPECT_EQ(script.sections[3].name, ".ARM.attributes");
  EXPECT_EQ(script.sections[3].region, "");
}

}  // namespace
}  // namespace morvek
