#ifndef MORVEK_MAPFILE_C_MAP_FILE_H
#define MORVEK_MAPFILE_C_MAP_FILE_H

#include <string>
#include <string_view>
#include <vector>

#include "common/line_reader.h"
#include "mapfile/map_section.h"
#include "mapfile/section_audit.h"
#include "mapfile/section_list.h"
#include "memdef/c_memory_def.h"

namespace morvek {

// The root of every reader of a linker map file (and of the EEPROM project
// file). Owns the input file: the constructor opens it, read_line hands out
// its lines, the destructor closes it. Readers print nothing and throw
// nothing; a reader that cannot use its input says so by its results.
class c_map_file {
 public:
  // Opens `file_name` for reading; `opened()` tells whether that worked.
  // A directory is never opened.
  explicit c_map_file(const std::string& file_name);
  virtual ~c_map_file();
  c_map_file(const c_map_file&) = delete;
  c_map_file& operator=(const c_map_file&) = delete;

  // Reads the whole map, adds every section it takes to the two lists with
  // place_section, and arranges both lists as its last step. Returns false
  // at once, touching no list, when the file is not open; otherwise true
  // when either list is non-empty afterwards (an absent list counts as
  // empty).
  virtual bool parse(const c_memory_def* definition,
                     section_list* program_sections,
                     section_list* memory_sections) = 0;

  // Hook for the elxr readers, called once with every section found, in
  // file order, before placement. The default changes nothing.
  virtual bool post_process(std::vector<map_section>* sections);

  bool opened() const { return opened_; }

  // Tells `audit` of every section that parse leaves out of both lists, in
  // file order. None by default; the reader does not own it.
  void set_audit(section_audit* audit) { audit_ = audit; }

  // The longest line read_line hands out; the rest of a longer line is
  // skipped.
  static constexpr std::size_t kMaxReadLineLength = 2047;

 protected:
  // The next non-empty line (see line_reader for CR, NUL and over-long
  // lines). At the end of the file, closes it and returns false; every
  // later call returns false too.
  bool read_line(std::string_view& line);

  // Opens file_name again from its start, as the constructor does.
  bool reopen();

  // The last step of parse: arranges both lists (an absent one is skipped)
  // and returns true when either holds a section.
  static bool arrange_results(section_list* program_sections,
                              section_list* memory_sections);

  bool has_audit() const { return audit_ != nullptr; }
  // Tells the audit, if one is set, that `section` was left out.
  void tell_audit(const map_section& section, drop_reason reason);
  // The same for a section that place_section (or find_area) did not keep:
  // its size is 0, or no entry holds it.
  void tell_audit_unplaced(const map_section& section);

  const std::string file_name;
  line_reader file;

 private:
  bool opened_ = false;
  section_audit* audit_ = nullptr;
};

}  // namespace morvek

#endif
