#include "common/path_check.h"

#include <gtest/gtest.h>

#include <string>

#include "test_util.h"

namespace morvek {
namespace {

// An input path as the command line gives it, resolved against the program
// directory; the empty path is a file that does not exist, also where the
// program directory alone names an existing directory.
TEST(PathCheck, EmptyPathIsNoFile) {
  const morvek_test::scoped_file file("x");
  const std::string dir = morvek_test::temp_dir() + "/";
  const struct {
    std::string path;
    std::string program_dir;
    int result;
  } cases[] = {
      {"", "", -2},
      {"", dir, -2},
      {file.path(), "", 0},
      {file.path() + ".missing", "", -1},
  };
  for (const auto& c : cases) {
    std::string resolved = "stale";
    EXPECT_EQ(check_input_path(c.path, c.program_dir, resolved), c.result)
        << "'" << c.path << "' in '" << c.program_dir << "'";
    EXPECT_EQ(resolved, c.result == 0 ? c.path : "") << "'" << c.path << "'";
  }
  EXPECT_FALSE(path_exists(""));
}

}  // namespace
}  // namespace morvek
