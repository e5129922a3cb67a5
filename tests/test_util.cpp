/*
 * Test helpers that write given content to a temporary file, delete it on destruction, and report
 * the system temporary directory.
 */
#include "test_util.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace morvek_test {

scoped_file::scoped_file(const std::string& content,
                         const std::string& suffix) {
  static std::atomic<int> counter{0};
  const auto dir = std::filesystem::temp_directory_path();
  // The atomic counter keeps names distinct across threads in one process; the object's address is
  // also mixed in.
  path_ =
      (dir / ("morvek_test_" + std::to_string(counter++) + "_" +
              std::to_string(reinterpret_cast<std::uintptr_t>(this)) + suffix))
          .string();
  std::ofstream out(path_, std::ios::binary);
  out << content;
}

std::string temp_dir() {
  return std::filesystem::temp_directory_path().string();
}

// The result of std::remove is ignored, so an already-missing file raises no error.
scoped_file::~scoped_file() { std::remove(path_.c_str()); }

}  // namespace morvek_test
