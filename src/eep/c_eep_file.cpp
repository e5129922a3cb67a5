// The size symbols of an EEPROM project source file. Accepted: a key line
// that names a symbol, followed by its value line, whose first four and
// last characters are dropped:
//
//   _KwoEep_nOnceDataSize
//       0x0040;
//
// A line that names a symbol and holds a comma announces no value:
//
//   extern const uint16 _KwoEep_nOnceDataSize, _KwoEep_nOnceDataFree;

#include "eep/c_eep_file.h"

#include <string_view>

#include "common/hex_number.h"
#include "common/text.h"

namespace morvek {

namespace {

constexpr int kMaxEmptyReads = 20;
constexpr std::size_t kValueStart = 4;

bool is_key_line(std::string_view line, std::string_view symbol) {
  return contains(line, symbol) && !contains(line, ",");
}

}  // namespace

bool c_eep_file::parse(const c_memory_def* /*definition*/,
                       section_list* /*program_sections*/,
                       section_list* /*memory_sections*/) {
  return false;
}

bool c_eep_file::read_sizes(eep_sizes& sizes, std::ostream& out) {
  sizes = eep_sizes{};
  if (!opened()) return false;

  std::string_view line;
  // Past the end of the file every read gives an empty line.
  const auto read_next = [this, &line]() {
    if (!file.next(line, kMaxEepLineLength)) line = std::string_view();
  };
  // The value line becomes the current line; false when it has no value
  // text at all (shorter than its four leading characters).
  const auto read_value = [&line, &read_next](std::uint32_t& value) {
    read_next();
    if (line.size() < kValueStart) return false;
    const std::size_t length =
        line.size() > kValueStart ? line.size() - kValueStart - 1 : 0;
    value = hex_value(line.substr(kValueStart, length));
    return true;
  };
  const auto file_end = [&out]() {
    out << "File end" << std::endl;
    return false;
  };

  read_next();  // line 1 is never looked at
  for (;;) {
    int empty_reads = 0;
    do {
      read_next();
      if (!line.empty()) break;
    } while (++empty_reads < kMaxEmptyReads);
    if (line.empty()) return file_end();

    // Each test looks at the line that is current when it runs, so a value
    // line is the one the later tests of the same pass see.
    if (is_key_line(line, "_KwoEep_nOnceDataSize") &&
        !read_value(sizes.once_data_size)) {
      return file_end();
    }
    if (is_key_line(line, "_KwoEep_nTrippleDataSize") &&
        !read_value(sizes.triple_data_size)) {
      return file_end();
    }
    if (is_key_line(line, "_KwoEep_nOnceDataFree") &&
        !read_value(sizes.once_data_free)) {
      return file_end();
    }
    if (is_key_line(line, "_KwoEep_nTrippleDataFree")) {
      return read_value(sizes.triple_data_free) || file_end();
    }
  }
}

}  // namespace morvek
