/*
 * Names, formats and writes the file that lists section names matched by more than one search;
 * run_memory_report writes it only when there are ambiguities.
 */
#include "report/amb_file.h"

#include <locale>
#include <sstream>

#include "common/file_output.h"

namespace morvek {

std::string amb_path_for(const std::string& map_path) {
  // Only a backslash separates directories here: "out/app.map" gives "Morvek.amb", while
  // "C:\b\app.map" gives "C:\b\Morvek.amb".
  const std::size_t last = map_path.rfind('\\');
  const std::string dir =
      last == std::string::npos ? std::string() : map_path.substr(0, last + 1);
  return dir + "Morvek.amb";
}

void print_ambiguities(const std::vector<search_claim>& ambiguities,
                       std::ostream& out) {
  for (const search_claim& entry : ambiguities) {
    out << entry.name << ": Found in [ " << entry.search_text << "] and in [ "
        << entry.other_text << "]\n";
  }
}

bool write_amb_file(const std::vector<search_claim>& ambiguities,
                    const std::string& path) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  print_ambiguities(ambiguities, text);
  std::string error;
  return replace_file(path, text.str(), file_mode::text, error);
}

}  // namespace morvek
