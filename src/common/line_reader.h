#ifndef MORVEK_COMMON_LINE_READER_H
#define MORVEK_COMMON_LINE_READER_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace morvek {

// Reads a text file line by line, with the same result on every platform:
// - a line ends at a line feed, which is not part of the line; a carriage
//   return directly before the line feed is not part of it either (one that
//   ends the file without a line feed is);
// - a line longer than the caller's limit keeps its first `max_length`
//   characters, the rest of that physical line is skipped;
// - a line ends at its first NUL character;
// - a last line without a line feed is a line like any other.
// Memory use is bounded by the buffer size, whatever the line lengths.
class line_reader {
 public:
  line_reader();
  ~line_reader();
  line_reader(const line_reader&) = delete;
  line_reader& operator=(const line_reader&) = delete;

  // Opens `path` (see open_input_file), closing any file open before.
  // Returns false when the file cannot be opened.
  bool open(const std::string& path);
  void close();
  bool is_open() const { return file_ != nullptr; }

  // Stores the next line in `line`, valid until the next call on this
  // reader. Returns false at the end of the file or when no file is open.
  bool next(std::string_view& line, std::size_t max_length);

 private:
  bool refill();
  void find_nul();
  static std::string_view finish(const char* text, std::size_t length,
                                 std::size_t max_length);
  void keep(const char* text, std::size_t length, std::size_t max_length);
  std::string_view take_carry(std::size_t max_length, bool ended_by_feed);

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  // Position of the first NUL at or after begin_ in the buffer, or end_.
  std::size_t nul_ = 0;
  bool at_end_ = false;
  // A line that crosses the end of the buffer: its first characters (at most
  // max_length + 1), its full raw length and its last character.
  bool carrying_ = false;
  std::string carry_;
  std::size_t carry_length_ = 0;
  char carry_last_ = '\0';
  bool carry_taken_ = false;
};

}  // namespace morvek

#endif
