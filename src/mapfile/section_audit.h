#ifndef MORVEK_MAPFILE_SECTION_AUDIT_H
#define MORVEK_MAPFILE_SECTION_AUDIT_H

#include "mapfile/map_section.h"

namespace morvek {

// Why a reader left a section out of both result lists.
enum class drop_reason {
  zero_size,          // size 0: no entry ever holds it
  outside_entries,    // no PROGRAM (or MEMORY) entry holds it
  name_rule,          // a debugging or excluded name
  attribute_rule,     // its attribute line says DEBUGGING
  name_list,          // shaped like a section line, name not in the type's list
  no_attribute_line,  // the file ends right after its section line
};

// Told of every section a reader read, or made from the memory definition,
// and then placed in no list. The readers call it only when one is set, so a
// run without it reads exactly as fast as before.
class section_audit {
 public:
  virtual ~section_audit() = default;
  virtual void dropped(const map_section& section, drop_reason reason) = 0;
};

}  // namespace morvek

#endif
