/*
 * Supplies version data where executables carry no version resource, answering the same queries
 * from constants in version_info. load accepts any path and always succeeds, file_version_ms packs
 * the first two file_version numbers into one word, and string_value looks each query up in a
 * fixed table of StringFileInfo paths under the 040904b0 block.
 */
#include "app/version_data.h"
#include "app/version_info.h"

namespace morvek {

namespace {

// Executables here carry no version resource: the same data are compiled in
// and answer the same queries.
class compiled_version_data : public version_data {
 public:
  bool load(const std::string& /*program_path*/) override { return true; }

  bool file_version_ms(std::uint32_t& word) const override {
    // The first number goes into the high 16 bits and the second into the low, so 1.6 gives
    // 0x00010006, the layout the banner splits apart again.
    word = static_cast<std::uint32_t>(version_info::file_version[0]) << 16 |
           version_info::file_version[1];
    return true;
  }

  bool string_value(const std::string& query,
                    std::string& value) const override {
    static const struct {
      const char* query;
      const char* value;
    } strings[] = {
        {"\\StringFileInfo\\040904b0\\CompanyName", version_info::company_name},
        {"\\StringFileInfo\\040904b0\\FileDescription",
         version_info::file_description},
        {"\\StringFileInfo\\040904b0\\FileVersion",
         version_info::file_version_text},
        {"\\StringFileInfo\\040904b0\\InternalName",
         version_info::internal_name},
        {"\\StringFileInfo\\040904b0\\LegalCopyright",
         version_info::legal_copyright},
        {"\\StringFileInfo\\040904b0\\OriginalFilename",
         version_info::original_filename},
        {"\\StringFileInfo\\040904b0\\ProductName", version_info::product_name},
        {"\\StringFileInfo\\040904b0\\ProductVersion",
         version_info::product_version_text},
    };
    for (const auto& entry : strings) {
      // Matching is exact and case-sensitive; an unlisted query returns false and leaves value
      // unchanged.
      if (query == entry.query) {
        value = entry.value;
        return true;
      }
    }
    return false;
  }
};

}  // namespace

std::unique_ptr<version_data> make_version_data() {
  return std::make_unique<compiled_version_data>();
}

}  // namespace morvek
