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
// Memory: a read buffer of 256 KiB, and a second buffer for a line that
// runs past the end of what the read buffer holds: it keeps that line's
// first max_length + 1 characters (the whole line when max_length is the
// largest std::size_t, which means no limit) and its largest size until the
// reader is destroyed.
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
  // Where the line that crosses the end of the buffer stands.
  enum class carry_state {
    none,        // no line crosses the end of the buffer
    collecting,  // the current line began in an earlier fill of the buffer;
                 // its pieces so far are in carried_
    handed_out,  // the line last handed out lies in carried_, which is
                 // emptied at the next call
  };

  // Reads the next part of the file into the buffer. False when the file
  // has no more data (a read error counts as the end).
  bool refill();
  // Sets next_nul_ to the first NUL at or after begin_, or to end_.
  void find_next_nul();
  // Adds the piece [text, text + length) of a line that crosses the end of
  // the buffer to the carried line. Keeps only the characters that the cut
  // at max_length needs, but counts them all.
  void carry_piece(const char* text, std::size_t length,
                   std::size_t max_length);
  // Ends the carried line, at a line feed or at the end of the file, and
  // returns it with the line rules applied.
  std::string_view hand_out_carried_line(std::size_t max_length,
                                         bool ended_by_feed);

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  // The unread bytes of the buffer are [begin_, end_).
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  // Position of the first NUL at or after begin_ in the buffer, or end_:
  // the buffer is searched for NULs once per NUL, not once per line.
  std::size_t next_nul_ = 0;
  // The last refill read nothing: the file has no more data.
  bool no_more_data_ = false;

  carry_state carry_ = carry_state::none;
  // The carried line: its first characters (see carry_piece), its full
  // length as read and its last character as read.
  std::string carried_;
  std::size_t carried_length_ = 0;
  char carried_last_ = '\0';
};

}  // namespace morvek

#endif
