/*
 * Reads a section's per-symbol and per-file sizes from a JSON export entry into `section_figures`.
 * `read_section_parts` first requires that "symbols" and "files" are both present and are either
 * both null or both arrays. Both null leaves the section untouched. Otherwise it marks the section
 * attributed and passes each array to `read_parts`, which stops at the first entry that is not an
 * object with text names and a numeric size.
 */
#include "ci/attribution_snapshot.h"

namespace morvek {

using json = nlohmann::json;

namespace {

// The field `key` of `object` as text (null as empty text) or as a number.
bool text_field(const json& object, const char* key, std::string& value) {
  const auto found = object.find(key);
  if (found == object.end()) return false;
  // A null leaves `value` as it was, which for a freshly built `part_figures` is empty text; any
  // other non-string value is rejected.
  if (found->is_null()) return true;
  if (!found->is_string()) return false;
  value = found->get<std::string>();
  return true;
}

bool size_field(const json& object, double& value) {
  const auto found = object.find("size");
  if (found == object.end() || !found->is_number()) return false;
  value = found->get<double>();
  return true;
}

bool read_parts(const json& list, const char* name_key, const char* file_key,
                const std::string& where, std::vector<part_figures>& parts,
                std::string& message) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    part_figures part;
    if (!entry.is_object() || !text_field(entry, name_key, part.name) ||
        (file_key != nullptr && !text_field(entry, file_key, part.file)) ||
        !size_field(entry, part.size)) {
      // For example, `where` "S.files" and i = 3 give "'S.files[3]' is no entry with file and
      // size".
      message = "'" + where + "[" + std::to_string(i) + "]' is no entry with " +
                name_key + (file_key != nullptr ? ", file" : "") + " and size";
      return false;
    }
    // On a later failure, the parts already pushed stay in the vector.
    parts.push_back(std::move(part));
  }
  return true;
}

}  // namespace

bool read_section_parts(const json& entry, const std::string& where,
                        section_figures& section, std::string& message) {
  const auto symbols = entry.find("symbols");
  const auto files = entry.find("files");
  if (symbols == entry.end() || files == entry.end() ||
      symbols->is_null() != files->is_null() ||
      (!symbols->is_null() && (!symbols->is_array() || !files->is_array()))) {
    message = "'" + where + "' has no symbols and files arrays (or both null)";
    return false;
  }
  if (symbols->is_null()) return true;
  section.attributed = true;
  // The symbols are read first; a failure there skips the files and keeps its message.
  return read_parts(*symbols, "name", "file", where + ".symbols",
                    section.symbols, message) &&
         read_parts(*files, "file", nullptr, where + ".files", section.files,
                    message);
}

}  // namespace morvek
