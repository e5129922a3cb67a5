#include "app/version_banner.h"

namespace morvek {

const char* build_date() { return __DATE__; }

void show_version_banner(const std::string& program_path, std::ostream& out) {
  const std::unique_ptr<version_data> data = make_version_data();
  show_version_banner(program_path, *data, build_date(), out);
}

void show_version_banner(const std::string& program_path, version_data& data,
                         const std::string& build_date, std::ostream& out) {
  std::string name;
  std::string copyright;
  std::uint32_t version_ms = 0;
  if (!data.load(program_path) || !data.file_version_ms(version_ms)) return;
  // Only the two most significant version numbers are shown: 1.6.0.0 is
  // "1.6".
  const std::string version = std::to_string(version_ms >> 16) + "." +
                              std::to_string(version_ms & 0xFFFFu);
  data.string_value("\\StringFileInfo\\040904b0\\LegalCopyright", copyright);
  data.string_value("\\StringFileInfo\\040904b0\\OriginalFilename", name);

  out << name << " version " << version << " from " << build_date << std::endl;
  out << copyright << std::endl;
  out << std::endl;
}

}  // namespace morvek
