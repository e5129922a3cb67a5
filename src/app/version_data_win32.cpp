/*
 * Reads version data on Windows from the executable's version resource. load copies the whole
 * resource block into buffer_, and both queries look values up in that buffer with VerQueryValueA,
 * returning false until a load has filled it.
 */
#include <windows.h>

#include <vector>

#include "app/version_data.h"

namespace morvek {

namespace {

// The version resource of the executable file, read with the version
// information functions.
class resource_version_data : public version_data {
 public:
  bool load(const std::string& program_path) override {
    const DWORD size = GetFileVersionInfoSizeA(program_path.c_str(), nullptr);
    // A size of 0 means the file has no version resource or could not be read.
    if (size == 0) return false;
    buffer_.assign(size, 0);
    return GetFileVersionInfoA(program_path.c_str(), 0, size, buffer_.data()) !=
           0;
  }

  bool file_version_ms(std::uint32_t& word) const override {
    void* value = nullptr;
    UINT length = 0;
    if (buffer_.empty() ||
        VerQueryValueA(buffer_.data(), "\\", &value, &length) == 0 ||
        value == nullptr || length < sizeof(VS_FIXEDFILEINFO)) {
      return false;
    }
    word = static_cast<const VS_FIXEDFILEINFO*>(value)->dwFileVersionMS;
    return true;
  }

  bool string_value(const std::string& query,
                    std::string& value) const override {
    void* text = nullptr;
    UINT length = 0;
    if (buffer_.empty() ||
        VerQueryValueA(buffer_.data(), query.c_str(), &text, &length) == 0 ||
        text == nullptr) {
      return false;
    }
    // The text points into buffer_ and is copied into value here.
    value = static_cast<const char*>(text);
    return true;
  }

 private:
  std::vector<char> buffer_;
};

}  // namespace

std::unique_ptr<version_data> make_version_data() {
  return std::make_unique<resource_version_data>();
}

}  // namespace morvek
