// The line reader that every reader reads through, against a model of its
// contract (see common/line_reader.h). Each input is put behind a padding
// that ends near the reader's buffer boundary, so lines, CR-LF pairs and
// over-long lines cross it. Input bytes: 0 picks the length limit, 1 and 2
// move the boundary within the data, 3 shapes the padding's end; the rest is
// the text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_reader.h"
#include "fuzz_support.h"

using morvek_fuzz::check;

namespace {

// The reader's buffer size (set by the fuzz build): a line may end in one
// read and go on in the next.
constexpr std::size_t kReaderBuffer = MORVEK_LINE_READER_BUFFER_SIZE;

std::size_t pick_limit(std::uint8_t selector) {
  switch (selector % 8) {
    case 0:
      return 2047;
    case 1:
      return 1023;
    case 2:
      return 511;
    case 3:
      return 0;
    case 4:
      return 1;
    case 5:
      return std::numeric_limits<std::size_t>::max();
    default:
      return selector;
  }
}

// The lines of `text` as the contract gives them.
std::vector<std::string> model_lines(const std::string& text,
                                     std::size_t limit) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t feed = text.find('\n', begin);
    const bool ended = feed != std::string::npos;
    std::size_t length = (ended ? feed : text.size()) - begin;
    if (ended && length > 0 && text[begin + length - 1] == '\r') --length;
    std::string line = text.substr(begin, length < limit ? length : limit);
    const std::size_t nul = line.find('\0');
    if (nul != std::string::npos) line.resize(nul);
    lines.push_back(line);
    if (!ended) break;
    begin = feed + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 4) return 0;
  const std::size_t limit = pick_limit(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 4),
                              size - 4);
  const std::size_t shift = (static_cast<std::size_t>(data[1]) << 8 | data[2]) %
                            (std::min(text.size(), kReaderBuffer - 1) + 1);
  const std::uint8_t shape = data[3];

  // The padding: one long line, ended by a line feed, by a CR (to pair with a
  // line feed that starts the text), or by nothing (it joins the first line
  // of the text). Small shapes leave it out.
  std::string content;
  if (shape >= 16) {
    content.assign(kReaderBuffer - shift, 'p');
    if (shape % 3 == 0) content.back() = '\n';
    if (shape % 3 == 1) content.back() = '\r';
  }
  content.append(text);

  const std::string& path = morvek_fuzz::write_input(
      reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
  const std::vector<std::string> expected = model_lines(content, limit);

  morvek::line_reader reader;
  check(reader.open(path), "the reader did not open its file");
  std::string_view line;
  for (const std::string& want : expected) {
    check(reader.next(line, limit), "a line is missing");
    check(line == want, "a line differs");
  }
  check(!reader.next(line, limit), "a line too many");
  check(!reader.next(line, limit), "a line after the end");
  return 0;
}
