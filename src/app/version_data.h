#ifndef MORVEK_APP_VERSION_DATA_H
#define MORVEK_APP_VERSION_DATA_H

#include <cstdint>
#include <memory>
#include <string>

namespace morvek {

// The version information a program carries, read the way Windows reads the
// version resource of an executable: loaded once from the program's file,
// then queried by path. A value query that fails leaves its result unchanged.
class version_data {
 public:
  virtual ~version_data() = default;

  // Reads the version information of the program at `program_path`. False
  // when the program has none or it cannot be read.
  virtual bool load(const std::string& program_path) = 0;

  // The root query ("\"): the most significant 32-bit word of the fixed
  // file version. False when there is no fixed file information.
  virtual bool file_version_ms(std::uint32_t& word) const = 0;

  // The string value under `query`, for example
  // "\StringFileInfo\040904b0\LegalCopyright". False when it is missing.
  virtual bool string_value(const std::string& query,
                            std::string& value) const = 0;
};

// This platform's version data: the executable's version resource on
// Windows, data compiled into the program elsewhere.
std::unique_ptr<version_data> make_version_data();

}  // namespace morvek

#endif
