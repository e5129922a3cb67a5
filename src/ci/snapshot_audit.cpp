/*
 * Reads the audit part of an export document into audit_figures: dropped sections, overlap groups,
 * and RAM, ROM and segment overuse. It also takes the memory definition path from inputs. Every
 * field goes through the caller's field_reader, so failures land in the same record as the rest of
 * the snapshot. Each loop stops once the reader fails. Overuse is appended RAM, then ROM, then
 * segments, which is the order audit_figures documents.
 */
#include "ci/snapshot_audit.h"

#include <cstdint>

namespace morvek {

using json = nlohmann::json;

namespace {

// {"list": "program", "index": 0} as the definition names it: "PROGRAM 0".
std::string entry_name(field_reader& reader, const json& entry,
                       const std::string& where) {
  // The list name is upper-cased one byte at a time, and only ASCII a to z change; for example
  // "program" with index 0 gives "PROGRAM 0".
  std::string list = reader.text(entry, "list", where);
  for (char& c : list) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return list + " " + std::to_string(reader.integer(entry, "index", where));
}

// Shared by ram_over, rom_over and each segments_over entry; `what` is the label printed for the
// row, such as "RAM" or "Segment 1".
void read_overuse(field_reader& reader, const json& over, std::string what,
                  const std::string& where, audit_figures& audit) {
  overuse_figures figures;
  figures.what = std::move(what);
  figures.used = reader.number(over, "used", where);
  figures.total = reader.number(over, "total", where);
  figures.excess = reader.number(over, "excess", where);
  audit.overuse.push_back(std::move(figures));
}

// ram_over and rom_over: null, or the figures.
void read_optional_overuse(field_reader& reader, const json& parent,
                           const char* key, const char* what,
                           audit_figures& audit) {
  const json* over = reader.member(parent, key, "audit");
  // A null pointer from member, or a JSON null, means no overuse, so nothing is appended.
  if (over == nullptr || over->is_null()) return;
  if (!over->is_object()) {
    // Any other kind, such as a number or an array, is recorded against "audit" and the key.
    reader.fail("audit", key, "is neither null nor an object");
    return;
  }
  // Failures inside the object are named with the key, such as "audit.rom_over".
  read_overuse(reader, *over, what, std::string("audit.") + key, audit);
}

}  // namespace

void read_audit(field_reader& reader, const json& document,
                audit_figures& audit) {
  // Read here rather than by the caller, so the audit carries the path of the definition it was
  // checked against.
  if (const json* inputs = reader.object(document, "inputs", "")) {
    audit.memory_definition =
        reader.text(*inputs, "memory_definition", "inputs");
  }
  const json* found = reader.object(document, "audit", "");
  // Without an audit object nothing more is read; whether that counts as a failure is up to
  // reader.object.
  if (found == nullptr) return;
  const json& fields = *found;

  if (const json* dropped = reader.array(fields, "dropped_sections", "audit")) {
    for (std::size_t i = 0; i < dropped->size() && reader.ok(); ++i) {
      const json& entry = (*dropped)[i];
      const std::string where = "audit." + indexed("dropped_sections", i);
      dropped_figures section;
      section.name = reader.text(entry, "name", where);
      section.address = reader.number(entry, "address", where);
      section.size = reader.number(entry, "size", where);
      // As in sections, only a bit_flag of 1 means the size is in bits.
      section.bits = reader.number(entry, "bit_flag", where) == 1;
      section.reason = reader.text(entry, "reason", where);
      audit.dropped.push_back(std::move(section));
    }
  }
  if (const json* groups = reader.array(fields, "overlap_groups", "audit")) {
    for (std::size_t i = 0; i < groups->size() && reader.ok(); ++i) {
      const json& group = (*groups)[i];
      const std::string where = "audit." + indexed("overlap_groups", i);
      overlap_figures overlap;
      overlap.start = reader.number(group, "start", where);
      overlap.end = reader.number(group, "end", where);
      // The count is read separately from the entries array; the entries are the names the
      // document lists.
      overlap.entry_count =
          static_cast<std::size_t>(reader.integer(group, "entry_count", where));
      if (const json* entries = reader.array(group, "entries", where)) {
        for (std::size_t j = 0; j < entries->size() && reader.ok(); ++j) {
          // Each entry's failure path nests, as in "audit.overlap_groups[0].entries[2]", if
          // indexed writes brackets.
          overlap.entries.push_back(entry_name(
              reader, (*entries)[j], where + "." + indexed("entries", j)));
        }
      }
      audit.overlaps.push_back(std::move(overlap));
    }
  }
  // RAM comes before ROM, and both come before the segments, which gives the overuse order that
  // audit_figures promises.
  read_optional_overuse(reader, fields, "ram_over", "RAM", audit);
  read_optional_overuse(reader, fields, "rom_over", "ROM", audit);
  if (const json* segments = reader.array(fields, "segments_over", "audit")) {
    for (std::size_t i = 0; i < segments->size() && reader.ok(); ++i) {
      const json& over = (*segments)[i];
      const std::string where = "audit." + indexed("segments_over", i);
      // The index only builds the label, such as "Segment 2"; used, total and excess come from the
      // same object.
      const std::int64_t index = reader.integer(over, "index", where);
      read_overuse(reader, over, "Segment " + std::to_string(index), where,
                   audit);
    }
  }
}

}  // namespace morvek
