/*
 * Checks the shared line reading of c_map_file and how a reader behaves on a path it cannot open.
 * line_probe derives from the base class only to reach the protected read_line and file, pulling
 * lines until read_line returns false.
 */
#include "mapfile/c_map_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mapfile/c_map_file_elxr.h"
#include "test_util.h"

namespace morvek {
namespace {

using morvek_test::scoped_file;

// Hands out the lines of read_line.
class line_probe : public c_map_file {
 public:
  using c_map_file::c_map_file;
  // Returns false without reading anything; the probe is only used through its line helpers.
  bool parse(const c_memory_def*, section_list*, section_list*) override {
    return false;
  }
  std::vector<std::string> all_lines() {
    std::vector<std::string> lines;
    std::string_view line;
    while (read_line(line)) lines.emplace_back(line);
    return lines;
  }
  bool next(std::string_view& line) { return read_line(line); }
  bool is_open() const { return file.is_open(); }
};

// read_line skips empty lines, drops the CR of a CRLF and ends a line's text at its first NUL. It
// keeps at most 2047 characters: the rest of a longer line, a trailing CR included, is dropped,
// and reading goes on with the next line.
TEST(MapFileTest, ReadLineHandsOutNonEmptyLinesOfText) {
  const std::string long_text(5000, 'x');
  const std::string longest(2047, 'y');
  const struct {
    const char* label;
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty file", "", {}},
      {"empty lines only", "\n\n\r\n\n", {}},
      {"last line without a line feed", "a\nb", {"a", "b"}},
      {"CR before LF dropped", "a\r\nb\r\n", {"a", "b"}},
      {"CR inside a line kept", "a\rb\n", {"a\rb"}},
      {"blank lines are not empty", " \n\t\n", {" ", "\t"}},
      {"text up to the first NUL", std::string("a\0b\nc\n", 6), {"a", "c"}},
      {"a line cut to nothing by a NUL is skipped",
       std::string("\0x\nc\n", 5),
       {"c"}},
      {"2047 characters kept whole", longest + "\r\nz\n", {longest, "z"}},
      {"longer lines cut, reading goes on",
       long_text + "\r\nnext\n" + long_text + "\n" + long_text,
       {long_text.substr(0, 2047), "next", long_text.substr(0, 2047),
        long_text.substr(0, 2047)}},
      {"the cut drops a CR too", longest + "y\r\nz", {longest, "z"}},
  };
  for (const auto& c : cases) {
    const scoped_file file(c.content);
    line_probe probe(file.path());
    ASSERT_TRUE(probe.opened()) << c.label;
    EXPECT_EQ(c.lines, probe.all_lines()) << c.label;
    // At the end the file is closed, and stays at its end.
    EXPECT_FALSE(probe.is_open()) << c.label;
    std::string_view line;
    EXPECT_FALSE(probe.next(line)) << c.label;
  }
}

TEST(MapFileTest, MissingFilesAndDirectoriesAreNotOpened) {
  const std::string directory = std::filesystem::temp_directory_path().string();
  const std::string missing = directory + "/morvek_no_such_file.map";
  // A directory, a missing file and the empty path each count as not opened.
  for (const std::string& path : {directory, missing, std::string()}) {
    c_map_file_elxr reader(path);
    EXPECT_FALSE(reader.opened()) << path;
    // parse gives up at once and leaves the lists alone.
    c_memory_def definition;
    definition.program_list.push_back({0, 0x1000});
    section_list program_sections;
    section_list memory_sections;
    // An entry put in beforehand lets the size check show that the list was neither cleared nor
    // filled.
    map_section kept;
    kept.address = 0x10;
    program_sections.insert_by_address(kept);
    EXPECT_FALSE(reader.parse(&definition, &program_sections, &memory_sections))
        << path;
    EXPECT_EQ(1u, program_sections.size());
    EXPECT_TRUE(memory_sections.empty());
  }
}

}  // namespace
}  // namespace morvek
