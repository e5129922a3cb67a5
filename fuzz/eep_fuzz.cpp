// The EEPROM project file reader on each input; then the EEPROM size report
// of the values it read.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "eep/c_eep_file.h"
#include "eep/eep_report.h"
#include "fuzz_support.h"

using morvek_fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string& path = morvek_fuzz::write_input(data, size);

  morvek::c_eep_file file(path);
  check(file.opened(), "the reader did not open its file");
  morvek::eep_sizes sizes;
  std::ostringstream out;
  const bool result = file.read_sizes(sizes, out);
  if (result) {
    check(out.str().empty(), "a successful read printed something");
    std::ostringstream report;
    morvek::print_eep_report(sizes, report);
  } else {
    check(out.str() == "File end\n", "a failed read did not say \"File end\"");
  }
  return 0;
}
