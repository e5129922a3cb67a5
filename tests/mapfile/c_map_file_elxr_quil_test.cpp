/*
 * Tests which single section lines the Quil ELXR reader takes, as "name@ADDRESS+SIZE". Names keep
 * their leading dot and may carry ", initialized" after a comma and a blank. .rodata, .sdata,
 * .stack, .initx and lowercase .optbytmu are dropped, while .init and .OptByTMU are kept. The
 * address is masked to its low 26 bits: fef00000 gives 02F00000 and FFFFFFFF gives 03FFFFFF.
 */
#include "mapfile/c_map_file_elxr_quil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing_fixture.h"

namespace morvek {
namespace {

using morvek_test::taken_from_line;

TEST(QuilReaderTest, SectionLines) {
  const struct {
    const char* line;
    std::vector<std::string> taken;
  } cases[] = {
      {"  5 .data, initialized  00000100  fef00000  x",
       {".data, initialized@02F00000+100"}},
      {"  5 .data  00000100  fef00000  x", {".data@02F00000+100"}},
      {"  5 .data,initialized  00000100  fef00000  x", {}},
      {"  5 .rodata 00000100 00000000 x", {}},
      {"  5 .sdata 00000100 00000000 x", {}},
      {"  5 .stack 00000100 00000000 x", {}},
      {"  9 .initx 10 20 x", {}},
      {"  9 .init 10 20 x", {".init@00000020+10"}},
      {"  2 ubsct 10 20 x", {"ubsct@00000020+10"}},
      {"  2 .ubsct 10 20 x", {".ubsct@00000020+10"}},
      {"  2 .KwoSysTestRam 10 20 x", {".KwoSysTestRam@00000020+10"}},
      {"  2 .OptByTMU 10 20 x", {".OptByTMU@00000020+10"}},
      {"  2 .optbytmu 10 20 x", {}},
      {"  2 .text 10 20 x", {".text@00000020+10"}},
      {"  2 .bss 10 20 x", {".bss@00000020+10"}},
      {"  2 .MY_STACK 10 FFFFFFFF x", {".MY_STACK@03FFFFFF+10"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.taken, taken_from_line<c_map_file_elxr_quil>(c.line)) << c.line;
  }
}

}  // namespace
}  // namespace morvek
