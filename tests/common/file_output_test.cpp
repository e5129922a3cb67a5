/*
 * Tests replace_file, which writes content to a path as a whole and reports failure through its
 * bool result and an error string. A fixture gives each test its own scratch directory, named
 * after the test and removed before and after it. Listing that directory shows any leftover file
 * after both success and failure. The cases cover new and replaced files, text-mode line ends and
 * refused paths, and on POSIX also file modes, symbolic links, devices and the file size limit.
 */
#include "common/file_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "test_util.h"

namespace morvek {
namespace {

namespace fs = std::filesystem;

// Reads the file in binary mode, so line ends come back exactly as they are stored.
std::string read_bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are written before
  // the next line runs.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch directory of its own, so that a temporary file left behind
// shows in its listing.
class ReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Naming the directory after the test keeps tests apart, and removing it first clears anything
    // an aborted run left behind.
    dir_ =
        fs::path(morvek_test::temp_dir()) /
        ("morvek_file_output_" +
         std::string(
             ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Collects the names of every entry in the scratch directory, so a test can prove that no
  // temporary file is left next to the target.
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      found.insert(entry.path().filename().string());
    }
    return found;
  }

  fs::path dir_;
};

TEST_F(ReplaceFile, WritesANewFileOrReplacesTheOldOneWhole) {
  const struct {
    const char* what;
    bool old_file;  // report.txt exists before
    std::string content;
  } cases[] = {
      {"new file", false, "one\ntwo\n"},
      {"replaces a longer file", true, "short\n"},
      {"empty content", true, ""},
  };
  for (const auto& c : cases) {
    const fs::path path = dir_ / "report.txt";
    fs::remove(path);
    // 5000 bytes is longer than any new content, so a write that only overwrote from the start
    // would leave a tail behind.
    if (c.old_file) write_bytes(path, std::string(5000, 'x'));
    // The error is pre-filled so the test can see that success clears it rather than leaving it as
    // it was.
    std::string error = "stale";
    EXPECT_TRUE(
        replace_file(path.string(), c.content, file_mode::binary, error))
        << c.what;
    EXPECT_EQ(error, "") << c.what;
    EXPECT_EQ(read_bytes(path), c.content) << c.what;
    // Only the target remains; no temporary file is left beside it.
    EXPECT_EQ(names(), std::set<std::string>{"report.txt"}) << c.what;
  }
}

TEST_F(ReplaceFile, TextModeWritesThePlatformsLineEnds) {
  const fs::path path = dir_ / "Morvek.amb";
  std::string error;
  ASSERT_TRUE(
      replace_file(path.string(), "a: x\n\nb\r\n", file_mode::text, error));
#ifdef _WIN32
  // On Windows every LF becomes CRLF, including the one that already follows a CR, which gives CR
  // CR LF.
  EXPECT_EQ(read_bytes(path), "a: x\r\n\r\nb\r\r\n");
#else
  // Elsewhere, text mode writes the bytes unchanged.
  EXPECT_EQ(read_bytes(path), "a: x\n\nb\r\n");
#endif
}

TEST_F(ReplaceFile, FailsWithTheReasonAndLeavesWhatWasThere) {
  fs::create_directories(dir_ / "sub");
  write_bytes(dir_ / "kept.txt", "old\n");
  const struct {
    const char* what;
    fs::path path;
  } cases[] = {
      {"missing directory", dir_ / "no" / "such" / "report.txt"},
      {"a directory", dir_ / "sub"},
      {"empty path", fs::path()},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(
        replace_file(c.path.string(), "new\n", file_mode::binary, error))
        << c.what;
    // Each failure must give a non-empty reason.
    EXPECT_NE(error, "") << c.what;
    // Nothing was created in the scratch directory, and sub stays empty, so nothing was written
    // into the directory that was given as the path.
    EXPECT_EQ(names(), (std::set<std::string>{"kept.txt", "sub"})) << c.what;
    EXPECT_TRUE(fs::is_empty(dir_ / "sub")) << c.what;
  }
  // The unrelated existing file is left untouched by every failed call.
  EXPECT_EQ(read_bytes(dir_ / "kept.txt"), "old\n");
}

#ifndef _WIN32

mode_t mode_of(const fs::path& path) {
  struct stat info;
  // Keeps only the permission bits; a failed stat yields 0, which no expected mode equals.
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST_F(ReplaceFile, NewFilesTakeTheUmaskReplacedFilesKeepTheirMode) {
  // A fixed umask makes the mode of a new file predictable: 0666 masked by 022 gives 0644.
  const mode_t mask = ::umask(022);
  std::string error;
  const fs::path fresh = dir_ / "fresh.txt";
  ASSERT_TRUE(replace_file(fresh.string(), "x", file_mode::binary, error));
  EXPECT_EQ(mode_of(fresh), 0644u);

  const fs::path old = dir_ / "old.txt";
  write_bytes(old, "old");
  ::chmod(old.c_str(), 0640);
  ASSERT_TRUE(replace_file(old.string(), "new", file_mode::binary, error));
  // The replaced file keeps its own 0640 rather than taking the 0644 the umask would give.
  EXPECT_EQ(mode_of(old), 0640u);
  EXPECT_EQ(read_bytes(old), "new");
  ::umask(mask);
}

TEST_F(ReplaceFile, ASymbolicLinkStaysAndTheFileItNamesIsReplaced) {
  write_bytes(dir_ / "real.txt", "old");
  // The target is relative, so it resolves against the link's own directory.
  fs::create_symlink("real.txt", dir_ / "link.txt");
  std::string error;
  ASSERT_TRUE(replace_file((dir_ / "link.txt").string(), "new",
                           file_mode::binary, error))
      << error;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(read_bytes(dir_ / "real.txt"), "new");
  // The link stays a link, and no temporary file is left beside it or beside its target.
  EXPECT_EQ(names(), (std::set<std::string>{"link.txt", "real.txt"}));
}

TEST_F(ReplaceFile, DevicesAreWrittenInPlace) {
  std::string error;
  // /dev/null accepts any write, so this call must succeed.
  EXPECT_TRUE(replace_file("/dev/null", "text\n", file_mode::binary, error))
      << error;
  if (fs::exists("/dev/full")) {
    // Writes to /dev/full fail for lack of space, and the error string carries the system's
    // message for that.
    EXPECT_FALSE(replace_file("/dev/full", "text\n", file_mode::binary, error));
    EXPECT_EQ(error, "No space left on device");
    // The device node is still a character device, not a regular file put in its place.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
}

// Writing past the limit would get the process killed with the temporary
// file half-written; the content is refused before that.
TEST_F(ReplaceFile, ContentBeyondTheFileSizeLimitIsRefusedUpFront) {
  const fs::path path = dir_ / "report.json";
  write_bytes(path, "old");
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  // The soft limit of 1024 bytes is below the 4096 bytes of the first write and above the 3 bytes
  // of the second.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool written = replace_file(path.string(), std::string(4096, 'n'),
                                    file_mode::binary, error);
  // Under the lowered limit the results are only recorded; the checks run after the limit is
  // restored.
  const std::string old_after = read_bytes(path);
  std::string small_error;
  const bool small_fits =
      replace_file(path.string(), "new", file_mode::binary, small_error);
  ::setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_FALSE(written);
  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(old_after, "old");
  // Content within the limit is still written, which shows the refusal depends on the content's
  // size.
  EXPECT_TRUE(small_fits) << small_error;
  EXPECT_EQ(read_bytes(path), "new");
  EXPECT_EQ(names(), std::set<std::string>{"report.json"});
}

#endif

}  // namespace
}  // namespace morvek
