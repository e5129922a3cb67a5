/*
 * Turns an export document into a memory_picture through one field_reader, which keeps the first
 * failure in `message`. Every loop stops once the reader is no longer ok, and the result is
 * reader.ok(). The five lists of the memory definition are read first, then the search texts, then
 * the sections, whose claimed_by is checked against the searches already read, and last the
 * audit's dropped sections and overlapping entries. The picture and message are reset first, so
 * nothing of an earlier read remains.
 */
#include "ci/memory_picture.h"

#include "ci/document_fields.h"

namespace morvek {

using json = nlohmann::json;

// Falls back to an empty string for a value outside the enum.
const char* entry_list_keyword(entry_list list) {
  switch (list) {
    case entry_list::program:
      return "PROGRAM";
    case entry_list::memory:
      return "MEMORY";
    case entry_list::eeprom:
      return "EEPROM";
    case entry_list::reserved:
      return "RESERVED";
    case entry_list::extern_block:
      return "EXTERN";
  }
  return "";
}

namespace {

// A count or an address: a whole number of 0 or more. An address in the
// document is an unsigned 32-bit number; an overlap's end may be 2^32.
std::uint64_t whole(field_reader& reader, const json& object, const char* key,
                    const std::string& where) {
  // A negative value fails the read and yields 0 in its place.
  const std::int64_t value = reader.integer(object, key, where);
  if (value < 0) {
    reader.fail(where, key, "is negative");
    return 0;
  }
  return static_cast<std::uint64_t>(value);
}

void read_entries(field_reader& reader, const json& definition, entry_list list,
                  const char* key, std::vector<picture_entry>& entries) {
  // The path passed on for the third program entry is "memory_definition.program[2]".
  const std::string where = std::string("memory_definition.") + key;
  const json* array = reader.array(definition, key, "memory_definition");
  if (array == nullptr) return;
  for (std::size_t i = 0; i < array->size() && reader.ok(); ++i) {
    const json& item = (*array)[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    picture_entry entry;
    entry.list = list;
    // The index counts within this list only, not across all five lists.
    entry.index = i;
    entry.start = whole(reader, item, "start", at);
    entry.length = whole(reader, item, "length", at);
    entries.push_back(entry);
  }
}

// The image's parts of a section: absent or null when the image does not
// cover it.
bool read_parts(field_reader& reader, const json& item, const char* key,
                const char* name_key, const std::string& where,
                std::vector<section_part>& parts) {
  const auto found = item.find(key);
  // Absent or null means the image does not cover the section: false, without a failure. Any other
  // value must be an array, and an empty array still gives true.
  if (found == item.end() || found->is_null()) return false;
  const json* array = reader.array(item, key, where);
  if (array == nullptr) return false;
  const std::string at = where + "." + key;
  for (std::size_t i = 0; i < array->size() && reader.ok(); ++i) {
    const json& part = (*array)[i];
    const std::string part_at = at + "[" + std::to_string(i) + "]";
    section_part read;
    const json* name = reader.member(part, name_key, part_at);
    // A name that is not a string leaves the part's name empty.
    if (name != nullptr && name->is_string())
      read.name = name->get<std::string>();
    read.size = reader.number(part, "size", part_at);
    parts.push_back(std::move(read));
  }
  return true;
}

picture_section read_section(field_reader& reader, const json& item,
                             const std::string& where) {
  picture_section section;
  section.name = reader.text(item, "name", where);
  section.address = whole(reader, item, "address", where);
  section.size = reader.number(item, "size", where);
  // Only a bit_flag of exactly 1 marks the size as bits; 0, 2 or any other number reads as bytes.
  section.bits = reader.integer(item, "bit_flag", where) == 1;
  return section;
}

// Accepts only program, memory and eeprom; "reserved" or "extern" returns false, which
// read_overlaps turns into a failure.
bool list_named(const std::string& name, entry_list& list) {
  if (name == "program") {
    list = entry_list::program;
  } else if (name == "memory") {
    list = entry_list::memory;
  } else if (name == "eeprom") {
    list = entry_list::eeprom;
  } else {
    return false;
  }
  return true;
}

void read_overlaps(field_reader& reader, const json& audit,
                   std::vector<picture_overlap>& overlaps) {
  const json* pairs = reader.array(audit, "overlapping_entries", "audit");
  if (pairs == nullptr) return;
  for (std::size_t i = 0; i < pairs->size() && reader.ok(); ++i) {
    const json& pair = (*pairs)[i];
    const std::string where = indexed("audit.overlapping_entries", i);
    picture_overlap overlap;
    const json* first = reader.object(pair, "first", where);
    const json* second = reader.object(pair, "second", where);
    // Stops reading overlaps when either side is not found, keeping the pairs already read.
    if (first == nullptr || second == nullptr) return;
    if (!list_named(reader.text(*first, "list", where + ".first"),
                    overlap.first_list) ||
        !list_named(reader.text(*second, "list", where + ".second"),
                    overlap.second_list)) {
      reader.fail(where, "list", "names no entry list");
      return;
    }
    overlap.first_index = whole(reader, *first, "index", where + ".first");
    overlap.second_index = whole(reader, *second, "index", where + ".second");
    overlap.start = whole(reader, pair, "start", where);
    overlap.end = whole(reader, pair, "end", where);
    overlaps.push_back(overlap);
  }
}

}  // namespace

bool read_memory_picture(const json& document, memory_picture& picture,
                         std::string& message) {
  picture = memory_picture();
  message.clear();
  field_reader reader(message);
  if (const json* definition =
          reader.object(document, "memory_definition", "")) {
    read_entries(reader, *definition, entry_list::program, "program",
                 picture.program);
    read_entries(reader, *definition, entry_list::memory, "memory",
                 picture.memory);
    read_entries(reader, *definition, entry_list::eeprom, "eeprom",
                 picture.eeprom);
    read_entries(reader, *definition, entry_list::reserved, "reserved",
                 picture.reserved);
    read_entries(reader, *definition, entry_list::extern_block, "extern",
                 picture.extern_blocks);
  }
  if (const json* searches = reader.array(document, "searches", "")) {
    for (std::size_t i = 0; i < searches->size() && reader.ok(); ++i) {
      picture.searches.push_back(
          reader.text((*searches)[i], "text", indexed("searches", i)));
    }
  }
  if (const json* sections = reader.array(document, "sections", "")) {
    picture.sections.reserve(sections->size());
    for (std::size_t i = 0; i < sections->size() && reader.ok(); ++i) {
      const json& item = (*sections)[i];
      const std::string where = indexed("sections", i);
      picture_section section = read_section(reader, item, where);
      section.index = i;
      // Any list other than "program" marks a RAM section.
      section.program = reader.text(item, "list", where) == "program";
      section.area_index = whole(reader, item, "area_index", where);
      const json* claim = reader.member(item, "claimed_by", where);
      // A claim that is not an integer or lies outside the searches leaves -1: with 3 searches, a
      // claimed_by of 3 or -2 is dropped.
      if (claim != nullptr && claim->is_number_integer()) {
        const std::int64_t search = claim->get<std::int64_t>();
        if (search >= 0 &&
            static_cast<std::size_t>(search) < picture.searches.size()) {
          section.claimed_by = static_cast<int>(search);
        }
      }
      section.has_symbols =
          read_parts(reader, item, "symbols", "name", where, section.symbols);
      section.has_files =
          read_parts(reader, item, "files", "file", where, section.files);
      // Set once any section carries the key, even with an empty array.
      picture.has_symbols = picture.has_symbols || section.has_symbols;
      picture.has_files = picture.has_files || section.has_files;
      picture.sections.push_back(std::move(section));
    }
  }
  if (const json* audit = reader.object(document, "audit", "")) {
    if (const json* dropped =
            reader.array(*audit, "dropped_sections", "audit")) {
      for (std::size_t i = 0; i < dropped->size() && reader.ok(); ++i) {
        const json& item = (*dropped)[i];
        const std::string where = indexed("audit.dropped_sections", i);
        // Only sections dropped as outside_entries are kept, yet their index still counts every
        // dropped section: with dropped [other, outside], the kept one has index 1.
        if (reader.text(item, "reason", where) != "outside_entries") continue;
        picture_section section = read_section(reader, item, where);
        section.index = i;
        section.outside = true;
        picture.outside.push_back(std::move(section));
      }
    }
    read_overlaps(reader, *audit, picture.overlaps);
  }
  return reader.ok();
}

}  // namespace morvek
