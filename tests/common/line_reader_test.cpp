/*
 * Tests line_reader, which opens a file and hands out its lines one at a time through next as
 * string views, each cut at a given maximum length. A line ends at LF, and a CR directly before
 * that LF is dropped; a NUL ends the line's content. The cases cover lines inside one buffer,
 * lines that cross the end of the reader's buffer, files that cannot be opened, and reopening.
 */
#include "common/line_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "test_util.h"

namespace morvek {
namespace {

// This must equal the reader's buffer size, or the cross-buffer cases no longer fall on its edge.
constexpr std::size_t kBufferSize = 256 * 1024;  // the reader's own buffer

std::vector<std::string> read_all(const std::string& content,
                                  std::size_t max_length) {
  // scoped_file writes the content to a temporary file that the reader then opens.
  morvek_test::scoped_file file(content);
  line_reader reader;
  EXPECT_TRUE(reader.open(file.path()));
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line, max_length)) lines.emplace_back(line);
  // Calling next again after the end must still return false.
  EXPECT_FALSE(reader.next(line, max_length)) << "the end stays the end";
  return lines;
}

TEST(LineReader, SplitsLines) {
  using lines = std::vector<std::string>;
  const struct {
    const char* name;
    std::string content;
    std::size_t max_length;
    lines expected;
  } cases[] = {
      {"empty file", "", 10, {}},
      {"LF", "a\nb\n", 10, {"a", "b"}},
      {"empty lines", "\n\na\n\n", 10, {"", "", "a", ""}},
      {"CRLF", "a\r\nb\r\n\r\n", 10, {"a", "b", ""}},
      {"lone CR kept", "a\rb\n\rc\r\r\n", 10, {"a\rb", "\rc\r"}},
      {"last line without LF", "a\nb", 10, {"a", "b"}},
      {"CR at the end without LF kept", "a\r\nb\r", 10, {"a", "b\r"}},
      {"only CRs", "\r\r\r", 10, {"\r\r\r"}},
      {"only CRs, then LF", "\r\r\r\n", 10, {"\r\r"}},
      {"NUL ends the line",
       std::string("ab\0cd\nef\0\n\0\n", 12),
       10,
       {"ab", "ef", ""}},
      {"NUL before CRLF", std::string("ab\0c\r\nd\n", 8), 10, {"ab", "d"}},
      {"over-long line cut, rest skipped", "abcdef\nxy\n", 3, {"abc", "xy"}},
      {"line of exactly the cap", "abc\nd\n", 3, {"abc", "d"}},
      {"CR exactly at the cap, before LF", "abc\r\nd\n", 3, {"abc", "d"}},
      {"CR inside the cap, not before LF", "ab\rcd\n", 3, {"ab\r"}},
      {"CR after the cap, before LF", "abcd\r\n", 3, {"abc"}},
      {"cap on a last line without LF", "abcdef", 3, {"abc"}},
  };
  // For example, "abcdef\nxy\n" with cap 3 gives "abc", then skips the rest of that line up to its
  // LF, then gives "xy". In "abc\r\nd\n" the CR sits past the cap just before the LF, so it is
  // dropped; in "ab\rcd\n" the CR is the third character and is kept.
  for (const auto& c : cases) {
    EXPECT_EQ(read_all(c.content, c.max_length), c.expected) << c.name;
  }
}

// Lines that cross the end of the reader's buffer take another path through
// the reader than lines inside it.
TEST(LineReader, LinesAcrossTheBufferEnd) {
  using lines = std::vector<std::string>;
  // first takes indices 0 to size-5 and its LF sits at size-4, so the next line starts three bytes
  // before the buffer end: "hello" has h, e and l in the first buffer and l, o in the next.
  const std::string first(kBufferSize - 4, 'a');  // its LF is at size - 4
  // The largest size_t as the cap means no line is ever cut.
  const std::size_t unlimited = std::numeric_limits<std::size_t>::max();
  const struct {
    const char* name;
    std::string content;
    std::size_t max_length;
    lines expected;
  } cases[] = {
      {"300,000 characters, then a normal line",
       std::string(300000, 'x') + "\nnext\n",
       1023,
       {std::string(1023, 'x'), "next"}},
      {"300,000 characters without a cap",
       std::string(300000, 'x') + "\nnext\n",
       unlimited,
       {std::string(300000, 'x'), "next"}},
      {"short line across the end",
       first + "\nhello\n",
       1023,
       {first.substr(0, 1023), "hello"}},
      {"CR last in the buffer, LF first in the next",
       first + "\nbb\r\ncc\n",
       1023,
       {first.substr(0, 1023), "bb", "cc"}},
      {"lone CR inside the cap, across the end",
       first + "\nab\rcd\n",
       3,
       {"aaa", "ab\r"}},
      {"NUL in a line across the end",
       first + "\n" + std::string("b\0bbbbb\n", 8),
       1023,
       {first.substr(0, 1023), "b"}},
      {"LF last in the buffer",
       std::string(kBufferSize - 1, 'y') + "\nz\n",
       unlimited,
       {std::string(kBufferSize - 1, 'y'), "z"}},
      {"exactly one buffer without LF",
       std::string(kBufferSize, 'y'),
       unlimited,
       {std::string(kBufferSize, 'y')}},
      {"over-long last line across the end, CR kept",
       std::string(kBufferSize + 10, 'y') + "\r",
       unlimited,
       {std::string(kBufferSize + 10, 'y') + "\r"}},
  };
  for (const auto& c : cases) {
    // The 300,000-character line spans more than one buffer, so the reader must keep skipping a
    // cut line across refills before it reaches "next".
    EXPECT_EQ(read_all(c.content, c.max_length), c.expected) << c.name;
  }
}

TEST(LineReader, RefusesDirectoriesAndMissingFiles) {
  line_reader reader;
  std::string_view line;
  EXPECT_FALSE(reader.next(line, 10)) << "nothing open";
  // A directory is refused, and the reader stays closed.
  EXPECT_FALSE(reader.open(std::filesystem::temp_directory_path().string()));
  EXPECT_FALSE(reader.is_open());
  EXPECT_FALSE(reader.next(line, 10));
  const std::string missing =
      (std::filesystem::temp_directory_path() / "morvek_no_such_file.txt")
          .string();
  // A file that does not exist is refused in the same way.
  EXPECT_FALSE(reader.open(missing));
}

TEST(LineReader, OpenStartsAgainAtTheTop) {
  morvek_test::scoped_file first(std::string(kBufferSize + 5, 'q'));
  morvek_test::scoped_file second("one\ntwo\n");
  line_reader reader;
  std::string_view line;
  ASSERT_TRUE(reader.open(first.path()));
  // Reading stops inside the first buffer of a file that is longer than that buffer.
  ASSERT_TRUE(reader.next(line, 3));
  ASSERT_TRUE(reader.open(second.path()));
  // After reopening, lines come from the top of the second file, with no bytes left over from the
  // first.
  ASSERT_TRUE(reader.next(line, 3));
  EXPECT_EQ(line, "one");
  ASSERT_TRUE(reader.next(line, 3));
  EXPECT_EQ(line, "two");
  EXPECT_FALSE(reader.next(line, 3));
}

}  // namespace
}  // namespace morvek
