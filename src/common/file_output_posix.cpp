#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/file_output.h"

namespace morvek {

namespace {

bool failed(std::string& error) {
  error = std::strerror(errno);
  return false;
}

bool write_all(int fd, const std::string& content) {
  const char* next = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// A device or a pipe: there is nothing to rename over, so it is written as
// it stands.
bool write_in_place(const std::string& path, const std::string& content,
                    std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return failed(error);
  if (!write_all(fd, content)) {
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return failed(error);
  }
  return ::close(fd) == 0 || failed(error);
}

// Beyond RLIMIT_FSIZE the system kills the writer with SIGXFSZ, which would
// leave the new file behind half-written; a file that cannot fit is refused
// up front instead.
bool within_size_limit(std::size_t size) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return true;
  return limit.rlim_cur == RLIM_INFINITY ||
         static_cast<rlim_t>(size) <= limit.rlim_cur;
}

// The new file beside the target, removed again unless it was renamed over
// the target.
class temp_file {
 public:
  temp_file() = default;
  temp_file(const temp_file&) = delete;
  temp_file& operator=(const temp_file&) = delete;
  ~temp_file() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  // Creates it exclusively, with 0666 less the umask.
  bool create_beside(const std::string& target) {
    const std::string stem =
        target + ".tmp" + std::to_string(static_cast<long>(::getpid())) + "_";
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string candidate = stem + std::to_string(attempt);
      fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                   0666);
      if (fd_ >= 0) {
        path_ = candidate;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  int fd() const { return fd_; }

  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

  bool rename_over(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return false;
    path_.clear();
    return true;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace

bool replace_file(const std::string& path, const std::string& content,
                  file_mode, std::string& error) {
  error.clear();
  std::string target = path;
  struct stat old;
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) {
      errno = EISDIR;
      return failed(error);
    }
    if (!S_ISREG(old.st_mode)) return write_in_place(path, content, error);
    struct stat link;
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      char resolved[PATH_MAX];
      if (::realpath(path.c_str(), resolved) == nullptr) return failed(error);
      target = resolved;
    }
    // Writing in place would fail on a write-protected file; it is not
    // replaced either.
    if (::access(target.c_str(), W_OK) != 0) return failed(error);
  } else if (errno != ENOENT) {
    return failed(error);
  }
  if (!within_size_limit(content.size())) {
    errno = EFBIG;
    return failed(error);
  }

  temp_file temp;
  if (!temp.create_beside(target)) return failed(error);
  if (exists && ::fchmod(temp.fd(), old.st_mode & 0777) != 0) {
    return failed(error);
  }
  if (!write_all(temp.fd(), content)) return failed(error);
  // A file system without fsync (EINVAL) still gets the rename.
  if (::fsync(temp.fd()) != 0 && errno != EINVAL) return failed(error);
  if (!temp.close()) return failed(error);
  if (!temp.rename_over(target)) return failed(error);
  return true;
}

}  // namespace morvek
