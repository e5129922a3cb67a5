/*
 * Helpers every command shares: reporting a failure with its exit code, writing a finished report
 * to a file or standard output, and making a stream that formats numbers the same in any locale.
 */
#include "ci/command_result.h"

#include <iostream>
#include <locale>

#include "common/file_output.h"

namespace morvek {

int fail(int code, const std::string& message) {
  std::cerr << "morvek-ci: " << message << std::endl;
  return code;
}

int write_output(const std::string& text, const std::string& path) {
  if (path.empty()) {
    // The stream's state after the flush tells whether standard output took the text.
    std::cout << text << std::flush;
    return std::cout ? kOk
                     : fail(kOutputUnwritable, "cannot write standard output");
  }
  std::string reason;
  if (!replace_file(path, text, file_mode::binary, reason)) {
    return fail(kOutputUnwritable, "cannot write '" + path + "': " + reason);
  }
  return kOk;
}

std::ostringstream report_stream() {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  return text;
}

}  // namespace morvek
