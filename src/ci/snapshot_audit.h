#ifndef MORVEK_CI_SNAPSHOT_AUDIT_H
#define MORVEK_CI_SNAPSHOT_AUDIT_H

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ci/document_fields.h"

namespace morvek {

// A section that the reader left out of the report, as the audit lists it.
struct dropped_figures {
  std::string name;
  double address = 0;
  double size = 0;  // bits when `bits`
  bool bits = false;
  std::string reason;  // "outside_entries", "name_list", ...
};

// Entries of the memory definition whose ranges chain together by
// overlapping (the audit's overlap_groups).
struct overlap_figures {
  double start = 0;  // the shared range [start, end)
  double end = 0;
  std::size_t entry_count = 0;
  std::vector<std::string> entries;  // the listed ones: "PROGRAM 0", ...
};

// RAM, ROM or a program segment used beyond its total.
struct overuse_figures {
  std::string what;  // "RAM", "ROM", "Segment 1"
  double used = 0;
  double total = 0;
  double excess = 0;
};

// What the audit of an export document finds wrong with the build.
struct audit_figures {
  std::string memory_definition;          // the path in the document's inputs
  std::vector<dropped_figures> dropped;   // in the order the reader dropped
  std::vector<overlap_figures> overlaps;  // by address
  std::vector<overuse_figures> overuse;   // RAM, ROM, then segments by index
};

// Reads inputs.memory_definition and the audit of an export document into
// `audit`; a field that is missing or of the wrong kind is recorded in
// `reader`.
void read_audit(field_reader& reader, const nlohmann::json& document,
                audit_figures& audit);

}  // namespace morvek

#endif
