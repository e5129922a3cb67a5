#include <windows.h>

#include <climits>

#include "common/file_output.h"

namespace morvek {

namespace {

// For the failures both platforms share, the words of the POSIX build, so
// that a message reads the same everywhere and in every language of
// Windows; the system's own text for the rest, without its final period and
// line end.
std::string reason_text(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "No such file or directory";
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return "Permission denied";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "No space left on device";
    case ERROR_DIRECTORY:
      return "Is a directory";
    case ERROR_FILENAME_EXCED_RANGE:
      return "File name too long";
    default:
      break;
  }
  char* buffer = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = length > 0 ? std::string(buffer, length)
                                : "system error " + std::to_string(code);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' ||
                           text.back() == '.' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

bool failed(std::string& error) {
  error = reason_text(GetLastError());
  return false;
}

// The path as the wide-character functions take it. The narrow paths of
// the tool are in the active code page, as the command line gives them and
// as the "A" functions that test the inputs read them; with a UTF-8 code
// page that is UTF-8.
bool wide_path(const std::string& path, std::wstring& wide) {
  wide.clear();
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  if (path.size() > INT_MAX) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  const int length = static_cast<int>(path.size());
  const int count =
      MultiByteToWideChar(CP_ACP, 0, path.data(), length, nullptr, 0);
  if (count <= 0) return false;
  wide.resize(static_cast<std::size_t>(count));
  return MultiByteToWideChar(CP_ACP, 0, path.data(), length, &wide[0], count) ==
         count;
}

// A file opened in text mode writes each line feed as CR LF.
std::string with_crlf(const std::string& content) {
  std::string bytes;
  bytes.reserve(content.size() + content.size() / 16);
  for (const char c : content) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

bool write_all(HANDLE file, const std::string& content) {
  const char* next = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const DWORD chunk =
        left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, next, chunk, &written, nullptr)) return false;
    next += written;
    left -= written;
  }
  return true;
}

// The handle of an existing device or pipe (NUL, CON, a named pipe), which
// is written as it stands; INVALID_HANDLE_VALUE for anything else.
HANDLE open_if_device(const std::wstring& path) {
  const HANDLE file = CreateFileW(
      path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  if (GetFileType(file) == FILE_TYPE_DISK) {
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// The new file beside the target, removed again unless it was moved over
// the target.
class temp_file {
 public:
  temp_file() = default;
  temp_file(const temp_file&) = delete;
  temp_file& operator=(const temp_file&) = delete;
  ~temp_file() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }

  bool create_beside(const std::wstring& target) {
    const std::wstring stem =
        target + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"_";
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::wstring candidate = stem + std::to_wstring(attempt);
      handle_ = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) {
        path_ = candidate;
        return true;
      }
      if (GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
  }

  HANDLE handle() const { return handle_; }

  bool close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != FALSE;
  }

  // A write-protected target makes this fail: it is not replaced.
  bool move_over(const std::wstring& target) {
    if (!MoveFileExW(path_.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return false;
    }
    path_.clear();
    return true;
  }

 private:
  std::wstring path_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace

bool replace_file(const std::string& path, const std::string& content,
                  file_mode mode, std::string& error) {
  error.clear();
  std::wstring target;
  if (!wide_path(path, target)) return failed(error);
  const std::string bytes =
      mode == file_mode::text ? with_crlf(content) : content;

  const HANDLE device = open_if_device(target);
  if (device != INVALID_HANDLE_VALUE) {
    const bool written = write_all(device, bytes);
    const DWORD reason = GetLastError();
    CloseHandle(device);
    SetLastError(reason);
    return written || failed(error);
  }
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    SetLastError(ERROR_DIRECTORY);
    return failed(error);
  }

  temp_file temp;
  if (!temp.create_beside(target)) return failed(error);
  if (!write_all(temp.handle(), bytes)) return failed(error);
  if (!FlushFileBuffers(temp.handle())) return failed(error);
  if (!temp.close()) return failed(error);
  if (!temp.move_over(target)) return failed(error);
  return true;
}

}  // namespace morvek
