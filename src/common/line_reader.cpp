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
  begin_ = end_ = nul_ = 0;
  at_end_ = false;
  carrying_ = false;
  carry_.clear();
  carry_length_ = 0;
  carry_taken_ = false;
}

bool line_reader::refill() {
  begin_ = end_ = 0;
  if (at_end_) return false;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  // A read error ends the file like its end does: reading never stalls.
  if (end_ == 0) at_end_ = true;
  find_nul();
  return end_ != 0;
}

void line_reader::find_nul() {
  const void* nul = std::memchr(buffer_.data() + begin_, '\0', end_ - begin_);
  nul_ = nul != nullptr ? static_cast<std::size_t>(
                              static_cast<const char*>(nul) - buffer_.data())
                        : end_;
}

std::string_view line_reader::finish(const char* text, std::size_t length,
                                     std::size_t max_length) {
  if (length > 0 && text[length - 1] == '\r') --length;
  return std::string_view(text, std::min(length, max_length));
}

void line_reader::keep(const char* text, std::size_t length,
                       std::size_t max_length) {
  // Enough of the line to cut it at max_length after dropping a final CR;
  // the largest max_length means no limit.
  const std::size_t wanted =
      max_length == std::numeric_limits<std::size_t>::max() ? max_length
                                                            : max_length + 1;
  if (carry_.size() < wanted) {
    carry_.append(text, std::min(length, wanted - carry_.size()));
  }
  carry_length_ += length;
  carry_last_ = text[length - 1];
  carrying_ = true;
}

std::string_view line_reader::take_carry(std::size_t max_length,
                                         bool ended_by_feed) {
  std::size_t length = carry_length_;
  // A CR that ends the file without a line feed stays, as in text mode.
  if (ended_by_feed && carry_last_ == '\r') --length;
  length = std::min({length, max_length, carry_.size()});
  carrying_ = false;
  carry_length_ = 0;
  carry_taken_ = true;
  // The CR is dealt with already; only the NUL rule is left.
  const void* nul = std::memchr(carry_.data(), '\0', length);
  if (nul != nullptr) {
    length =
        static_cast<std::size_t>(static_cast<const char*>(nul) - carry_.data());
  }
  return std::string_view(carry_.data(), length);
}

bool line_reader::next(std::string_view& line, std::size_t max_length) {
  if (file_ == nullptr) return false;
  if (carry_taken_) {
    carry_.clear();
    carry_taken_ = false;
  }
  for (;;) {
    const char* start = buffer_.data() + begin_;
    const std::size_t available = end_ - begin_;
    const void* found = std::memchr(start, '\n', available);
    const std::size_t length =
        found != nullptr
            ? static_cast<std::size_t>(static_cast<const char*>(found) - start)
            : available;
    if (found != nullptr && !carrying_) {
      const std::size_t line_begin = begin_;
      begin_ += length + 1;
      line = finish(start, length, max_length);
      // The buffer is searched for NULs once, not every line: only the line
      // that holds the next NUL is cut there.
      if (nul_ < begin_) {
        line = line.substr(0, std::min(line.size(), nul_ - line_begin));
        find_nul();
      }
      return true;
    }
    if (length > 0) keep(start, length, max_length);
    begin_ += length;
    if (found != nullptr) ++begin_;
    if (nul_ < begin_) find_nul();
    if (found != nullptr) {
      line = take_carry(max_length, true);
      return true;
    }
    if (!refill()) {
      if (!carrying_) return false;
      line = take_carry(max_length, false);
      return true;
    }
  }
}

}  // namespace morvek
