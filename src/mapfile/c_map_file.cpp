/*
 * Gives the plumbing shared by every map reader. The constructor opens file_name into the line
 * reader, read_line hands out only non-empty lines, and arrange_results is the last step of parse.
 */
#include "mapfile/c_map_file.h"

namespace morvek {

c_map_file::c_map_file(const std::string& path) : file_name(path) {
  opened_ = file.open(file_name);
}

c_map_file::~c_map_file() = default;

bool c_map_file::post_process(std::vector<map_section>* /*sections*/) {
  return true;
}

bool c_map_file::read_line(std::string_view& line) {
  // Empty lines never reach a reader.
  while (file.next(line, kMaxReadLineLength)) {
    if (!line.empty()) return true;
  }
  // After close, next returns false at once, so later calls end here too.
  file.close();
  return false;
}

bool c_map_file::reopen() { return file.open(file_name); }

bool c_map_file::arrange_results(section_list* program_sections,
                                 section_list* memory_sections) {
  bool any = false;
  for (section_list* list : {program_sections, memory_sections}) {
    if (list == nullptr) continue;
    // Every present list is arranged before the test, so both are arranged even after the first is
    // non-empty.
    list->arrange();
    any = any || !list->empty();
  }
  return any;
}

void c_map_file::tell_audit(const map_section& section, drop_reason reason) {
  if (audit_ != nullptr) audit_->dropped(section, reason);
}

void c_map_file::tell_audit_unplaced(const map_section& section) {
  tell_audit(section, section.size == 0 ? drop_reason::zero_size
                                        : drop_reason::outside_entries);
}

}  // namespace morvek
