/*
 * Tests which section lines the unlimited 32-bit ELXR reader takes. Each line is fed alone through
 * taken_from_line and compared as "name@ADDRESS+SIZE", where an empty vector means the line gave
 * nothing. The expected strings show one leading dot and the surrounding brackets removed from the
 * name. The address is kept without a mask, and an address wider than 32 bits reads as FFFFFFFF. A
 * line needs something after the address field, even a single blank. Names with '$' or a doubled
 * bracket are not taken. The name rules act on the stripped name and are case-sensitive.
 */
#include "mapfile/c_map_file_elxr_mem32_unlimited.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing_fixture.h"

namespace morvek {
namespace {

using morvek_test::taken_from_line;

TEST(UnlimitedReaderTest, SectionLines) {
  const struct {
    const char* line;
    std::vector<std::string> taken;
  } cases[] = {
      {"   4 .sdata      00000040  fedf8000  00012340  2**2",
       {"sdata@FEDF8000+40"}},
      {"   5 [.bss] 00000100 fedf9000 x", {"bss@FEDF9000+100"}},
      {"   5 [bss 00000100 fedf9000 x", {"bss@FEDF9000+100"}},
      {"   5 .bss] 00000100 fedf9000 x", {"bss@FEDF9000+100"}},
      {"   5 [[.bss] 00000100 fedf9000 x", {}},
      {"   6 text 00000010 00001000 x", {"text@00001000+10"}},
      {"   7 .text.startup 00000010 00001000 x", {"text.startup@00001000+10"}},
      {"   7 ..x 00000010 00001000 x", {".x@00001000+10"}},
      {"   7 . 00000010 00001000 x", {".@00001000+10"}},
      {"   7 My_Sect9 00000010 00001000 x", {"My_Sect9@00001000+10"}},
      {"  10 .text$1 00000010 00001000 x", {}},
      {"  11 .text 00000010 00001000", {}},
      {"  11 .text 00000010 00001000 ", {"text@00001000+10"}},
      {"  12 .text 00000010 123456789 x", {"text@FFFFFFFF+10"}},
      // The whole-name rules and "debug" take effect on the bare names.
      {"   8 .heap 00000100 fedfa000 x", {}},
      {"   8 .linfix 00000100 fedfa000 x", {}},
      {"   8 .gstackfix 00000100 fedfa000 x", {}},
      {"   8 .note.renesas 00000100 fedfa000 x", {}},
      {"   8 .heap2 00000100 fedfa000 x", {"heap2@FEDFA000+100"}},
      {"   8 .Heap 00000100 fedfa000 x", {"Heap@FEDFA000+100"}},
      {"   8 .note.renesas.x 00000100 0 x", {"note.renesas.x@00000000+100"}},
      {"   8 ..heap 00000100 fedfa000 x", {".heap@FEDFA000+100"}},
      {"   9 .debug_info 00000100 00000000 x", {}},
      {"   9 .zdebug 00000100 00000000 x", {}},
      {"   9 .DEBUG 00000100 00000000 x", {"DEBUG@00000000+100"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.taken, taken_from_line<c_map_file_elxr_mem32_unlimited>(c.line))
        << c.line;
  }
}

}  // namespace
}  // namespace morvek
