#include "common/line_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/input_file.h"

namespace morvek {

namespace {
// The fuzz build makes the buffer small, so that short inputs have lines
// that cross its end.
#ifdef MORVEK_LINE_READER_BUFFER_SIZE
constexpr std::size_t kBufferSize = MORVEK_LINE_READER_BUFFER_SIZE;
#else
constexpr std::size_t kBufferSize = 256 * 1024;
#endif

// The length of a line of `length` characters as read, whose last
// character is `last`, after two of the line rules: a CR directly before
// the line feed is dropped, and the line is cut to max_length.
std::size_t cut_length(std::size_t length, char last, bool ended_by_feed,
                       std::size_t max_length) {
  if (ended_by_feed && length > 0 && last == '\r') --length;
  return std::min(length, max_length);
}

// The rule left: the line ends at its first NUL.
std::string_view cut_at_nul(std::string_view line) {
  const void* nul = std::memchr(line.data(), '\0', line.size());
  if (nul == nullptr) return line;
  return line.substr(
      0, static_cast<std::size_t>(static_cast<const char*>(nul) - line.data()));
}

}  // namespace

line_reader::line_reader() = default;

line_reader::~line_reader() { close(); }

bool line_reader::open(const std::string& path) {
  close();
  file_ = open_input_file(path);
  if (file_ == nullptr) return false;
  buffer_.resize(kBufferSize);
  return true;
}

void line_reader::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  begin_ = end_ = next_nul_ = 0;
  no_more_data_ = false;
  carry_ = carry_state::none;
  carried_.clear();
  carried_length_ = 0;
}

bool line_reader::refill() {
  begin_ = end_ = 0;
  if (no_more_data_) return false;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  // A read error ends the file like its end does: reading never stalls.
  if (end_ == 0) no_more_data_ = true;
  find_next_nul();
  return end_ != 0;
}

void line_reader::find_next_nul() {
  const void* nul = std::memchr(buffer_.data() + begin_, '\0', end_ - begin_);
  next_nul_ = nul != nullptr
                  ? static_cast<std::size_t>(static_cast<const char*>(nul) -
                                             buffer_.data())
                  : end_;
}

void line_reader::carry_piece(const char* text, std::size_t length,
                              std::size_t max_length) {
  // Enough of the line to cut it at max_length after dropping a final CR;
  // the largest max_length means no limit.
  const std::size_t wanted =
      max_length == std::numeric_limits<std::size_t>::max() ? max_length
                                                            : max_length + 1;
  if (carried_.size() < wanted) {
    carried_.append(text, std::min(length, wanted - carried_.size()));
  }
  carried_length_ += length;
  carried_last_ = text[length - 1];
  carry_ = carry_state::collecting;
}

std::string_view line_reader::hand_out_carried_line(std::size_t max_length,
                                                    bool ended_by_feed) {
  // A CR that ends the file without a line feed stays, as in text mode.
  const std::size_t length = std::min(
      cut_length(carried_length_, carried_last_, ended_by_feed, max_length),
      carried_.size());
  carry_ = carry_state::handed_out;
  carried_length_ = 0;
  return cut_at_nul(std::string_view(carried_.data(), length));
}

bool line_reader::next(std::string_view& line, std::size_t max_length) {
  if (file_ == nullptr) return false;
  if (carry_ == carry_state::handed_out) {
    carried_.clear();
    carry_ = carry_state::none;
  }
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const std::size_t available = end_ - begin_;
    const void* feed = std::memchr(start, '\n', available);
    const std::size_t length =
        feed != nullptr
            ? static_cast<std::size_t>(static_cast<const char*>(feed) - start)
            : available;
    if (feed != nullptr && carry_ == carry_state::none) {
      // The whole line lies in the buffer.
      const std::size_t line_begin = begin_;
      begin_ += length + 1;
      const char last = length > 0 ? start[length - 1] : '\0';
      line =
          std::string_view(start, cut_length(length, last, true, max_length));
      // Only the line that holds the next NUL is cut there.
      if (next_nul_ < begin_) {
        line = line.substr(0, std::min(line.size(), next_nul_ - line_begin));
        find_next_nul();
      }
      return true;
    }
    // A line that began in an earlier fill, or that runs past the end of
    // this one: it is collected piece by piece.
    if (length > 0) carry_piece(start, length, max_length);
    begin_ += length;
    if (feed != nullptr) ++begin_;
    if (next_nul_ < begin_) find_next_nul();
    if (feed != nullptr) {
      line = hand_out_carried_line(max_length, true);
      return true;
    }
    if (!refill()) {
      if (carry_ != carry_state::collecting) return false;
      line = hand_out_carried_line(max_length, false);
      return true;
    }
  }
}

}  // namespace morvek
