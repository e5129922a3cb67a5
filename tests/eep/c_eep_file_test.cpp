/*
 * Tests c_eep_file, whose read_sizes scans a source file for four symbols and reads the
 * hexadecimal value on the line after each one into eep_sizes. The scan succeeds when it reaches
 * the triple-data-free symbol's value. If the file ends first, it prints "File end" and fails,
 * while an unopened file reads nothing and prints nothing. Each test writes its content to a
 * temporary file and reads it through read_eep.
 */
#include "eep/c_eep_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "test_util.h"

namespace morvek {
namespace {

// Everything a single read_sizes call yields: its result, the four sizes, and what it printed.
struct read_result {
  bool ok = false;
  eep_sizes sizes;
  std::string printed;
};

read_result read_eep(const std::string& content) {
  morvek_test::scoped_file file(content, ".src");
  c_eep_file eep(file.path());
  EXPECT_TRUE(eep.opened());
  read_result result;
  std::ostringstream out;
  // Non-zero starting values show that read_sizes resets every size to 0, so a symbol it never
  // finds reads as 0.
  result.sizes = {1, 2, 3, 4};  // read_sizes starts from 0
  result.ok = eep.read_sizes(result.sizes, out);
  result.printed = out.str();
  return result;
}

// A run of bare LFs, used to probe the limit on consecutive empty lines.
std::string empty_lines(std::size_t count) { return std::string(count, '\n'); }

const std::string kOnceSize = "_KwoEep_nOnceDataSize\n";
const std::string kTripleSize = "_KwoEep_nTrippleDataSize\n";
const std::string kOnceFree = "_KwoEep_nOnceDataFree\n";
const std::string kTripleFree = "_KwoEep_nTrippleDataFree\n";
const std::string kHead = "/* EEPROM project */\n";
// The triple-data-free symbol and its value end the scan, so most cases close with this.
const std::string kEnd = kTripleFree + "    0x00E0;\n";

TEST(EepFile, ReadsTheFourSizes) {
  const struct {
    const char* what;
    std::string content;
    bool ok;
    std::uint32_t once_size, triple_size, once_free, triple_free;
  } cases[] = {
      {"all four, any lines between",
       kHead + "#include \"eep.h\"\n" + kOnceSize + "    0x0040;\n\nint x;\n" +
           kTripleSize + "    0x0020;\n" + kOnceFree + "    0x01C0;\n" + kEnd,
       true, 0x40, 0x20, 0x1C0, 0xE0},
      {"any order, symbols anywhere on the key line",
       kHead + "  const uint16 _KwoEep_nOnceDataFree = \n    0x0010;\n" +
           kOnceSize + "    0x0008;\n" + kEnd,
       true, 0x8, 0, 0x10, 0xE0},
      {"only two symbols", kHead + kOnceSize + "    0x0040;\n" + kEnd, true,
       0x40, 0, 0, 0xE0},
      {"a later value overwrites, one after the last symbol is not read",
       kHead + kOnceSize + "    0x1;\n" + kOnceSize + "    0x2;\n" + kEnd +
           kOnceSize + "    0x3;\n",
       true, 0x2, 0, 0, 0xE0},
      {"the last character of a value line is dropped",
       kHead + kOnceSize + "    1234\n" + kEnd, true, 0x123, 0, 0, 0xE0},
      {"a CR before the line end is not that last character",
       kHead + "\r\n" + kOnceSize + "    1234\r\n" + kTripleFree +
           "    0xE0;\r\n",
       true, 0x123, 0, 0, 0xE0},
      {"a value line of exactly four characters reads 0",
       kHead + kOnceSize + "    \n" + kEnd, true, 0, 0, 0, 0xE0},
      {"minus negates modulo 2^32, too many digits give the largest value",
       kHead + kOnceSize + "    -1;\n" + kOnceFree + "    123456789;\n" + kEnd,
       true, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xE0},
      {"no digits read 0", kHead + kOnceSize + "    none;\n" + kEnd, true, 0, 0,
       0, 0xE0},
      {"a symbol line with a comma announces no value",
       kHead + "extern uint16 _KwoEep_nOnceDataSize, y;\n    0x0040;\n" + kEnd,
       true, 0, 0, 0, 0xE0},
      {"19 empty lines in a row are passed over",
       kHead + empty_lines(19) + kOnceSize + "    0x40;\n" + empty_lines(19) +
           kEnd,
       true, 0x40, 0, 0, 0xE0},
      {"an over-long line is cut at 1023, the rest skipped",
       kHead + std::string(1100, ' ') + kOnceSize + "    0x40;\n" +
           std::string(1020, ' ') + "_KwoEep_nOnceDataFree\n    0x40;\n" + kEnd,
       true, 0, 0, 0, 0xE0},
      // Each test of a pass looks at the line current when it runs: a value
      // line that names the symbol of a later test is its key line.
      {"value line of the first test is key line of the second",
       kHead + kOnceSize + "    _KwoEep_nTrippleDataSize\n    0x30;\n" + kEnd,
       true, 0, 0x30, 0, 0xE0},
      {"value line of the second test is key line of the third",
       kHead + kTripleSize + "    _KwoEep_nOnceDataFree\n    0x30;\n" + kEnd,
       true, 0, 0, 0x30, 0xE0},
      {"value line of the third test is key line of the fourth",
       kHead + kOnceFree + "    _KwoEep_nTrippleDataFree\n    0x30;\n", true, 0,
       0, 0, 0x30},
      {"but not of an earlier test",
       kHead + kTripleSize + "    _KwoEep_nOnceDataSize\n    0x30;\n" + kEnd,
       true, 0, 0, 0, 0xE0},
      {"a key line for two symbols gives the first only",
       kHead + "_KwoEep_nOnceDataSize _KwoEep_nOnceDataFree\n    0x40;\n" +
           kEnd,
       true, 0x40, 0, 0, 0xE0},
  };
  // Worked values from the table: dropping the last character of "    1234" leaves "123", read as
  // 0x123; "    -1;" becomes "-1", which wraps to 0xFFFFFFFF; nine digits overflow to 0xFFFFFFFF.
  for (const auto& c : cases) {
    const read_result r = read_eep(c.content);
    EXPECT_EQ(r.ok, c.ok) << c.what;
    // Both success and symbols that are not found print nothing.
    EXPECT_EQ(r.printed, "") << c.what;
    EXPECT_EQ(r.sizes.once_data_size, c.once_size) << c.what;
    EXPECT_EQ(r.sizes.triple_data_size, c.triple_size) << c.what;
    EXPECT_EQ(r.sizes.once_data_free, c.once_free) << c.what;
    EXPECT_EQ(r.sizes.triple_data_free, c.triple_free) << c.what;
  }
}

TEST(EepFile, FileEnd) {
  const struct {
    const char* what;
    std::string content;
    std::uint32_t once_size;  // read before the end was met
  } cases[] = {
      {"empty file", "", 0},
      {"line 1 is never examined", kEnd, 0},
      {"no closing symbol", kHead + kOnceSize + "    0x40;\n", 0x40},
      {"20 empty lines in a row",
       kHead + kOnceSize + "    0x40;\n" + empty_lines(20) + kEnd, 0x40},
      {"key line at the end of the file", kHead + kTripleFree, 0},
      {"key line at the end, without a line end",
       kHead + "_KwoEep_nTrippleDataFree", 0},
      {"empty value line", kHead + kOnceSize + "\n    0x40;\n" + kEnd, 0},
      {"value line shorter than four characters", kHead + kTripleFree + "  1\n",
       0},
  };
  // Every case stops before the triple-data-free value is read, so that size stays 0, while values
  // read earlier are kept, such as 0x40 when no closing symbol is found. Twenty empty lines in a
  // row count as the end, whereas 19 are passed over.
  for (const auto& c : cases) {
    const read_result r = read_eep(c.content);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.printed, "File end\n") << c.what;
    EXPECT_EQ(r.sizes.once_data_size, c.once_size) << c.what;
    EXPECT_EQ(r.sizes.triple_data_free, 0u) << c.what;
  }
}

TEST(EepFile, UnopenedFileReadsNothingAndPrintsNothing) {
  // A missing file and a directory both leave the object unopened.
  for (const std::string& path :
       {std::string("/nonexistent/dir/EepPrj.src"),
        std::filesystem::temp_directory_path().string()}) {
    c_eep_file eep(path);
    EXPECT_FALSE(eep.opened()) << path;
    eep_sizes sizes{1, 2, 3, 4};
    std::ostringstream out;
    // Even when unopened, read_sizes zeroes all four sizes before it fails.
    EXPECT_FALSE(eep.read_sizes(sizes, out)) << path;
    EXPECT_EQ(out.str(), "") << path;
    EXPECT_EQ(sizes.once_data_size, 0u) << path;
    EXPECT_EQ(sizes.triple_data_size, 0u) << path;
    EXPECT_EQ(sizes.once_data_free, 0u) << path;
    EXPECT_EQ(sizes.triple_data_free, 0u) << path;
  }
}

TEST(EepFile, ParseReadsNothing) {
  morvek_test::scoped_file file(kHead + kOnceSize + "    0x40;\n" + kEnd);
  c_eep_file eep(file.path());
  c_memory_def definition;
  definition.program_list = {{0, 0x10000}};
  section_list program_sections;
  section_list memory_sections;
  // Even with a program range in the definition, parse reports false and adds no section.
  EXPECT_FALSE(eep.parse(&definition, &program_sections, &memory_sections));
  EXPECT_TRUE(program_sections.empty());
  // The file is still read from its start.
  eep_sizes sizes;
  std::ostringstream out;
  // parse leaves the file so that read_sizes still finds the values from the top.
  EXPECT_TRUE(eep.read_sizes(sizes, out));
  EXPECT_EQ(sizes.once_data_size, 0x40u);
}

}  // namespace
}  // namespace morvek
