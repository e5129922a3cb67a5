#ifndef MORVEK_TESTS_TEST_UTIL_H
#define MORVEK_TESTS_TEST_UTIL_H

#include <string>

namespace morvek_test {

// A file with the given content in the system's temporary directory,
// removed when the object goes out of scope.
class scoped_file {
 public:
  explicit scoped_file(const std::string& content,
                       const std::string& suffix = ".txt");
  ~scoped_file();
  scoped_file(const scoped_file&) = delete;
  scoped_file& operator=(const scoped_file&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The system's temporary directory, an existing directory.
std::string temp_dir();

}  // namespace morvek_test

#endif
