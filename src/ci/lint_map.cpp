/*
 * Checks a map against a memory definition and reports where Morvek's reading of the two likely
 * differs from what the user meant. A map_view carries both the raw listing lines and the reader's
 * result: placed sections, dropped sections with a reason, searches and which search claimed each
 * ROM section. map_checks ties each section of the result back to the listing line it came from,
 * so that a finding stands at that map line or at the definition line concerned. lint_map_shape
 * recognises files that are no section listing, lint_map runs the checks in a fixed order, and
 * lint_image compares the placed sections with those of a linked ELF image.
 */
#include "ci/lint_map.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

#include "ci/audit.h"
#include "common/text.h"
#include "mapfile/c_map_file_elxr.h"
#include "mapfile/map_reader_factory.h"
#include "report/memory_report.h"

// What the map checks look at, for a listing line such as
//   "  5 .bss          00000200  20000004  20000004  00004004  2**0"
//   "                  ALLOC"
// read with a definition whose MEMORY entry ends at 0x20000100: the
// section lies in no entry, and the nearest is that MEMORY entry, which it
// runs past.

namespace morvek {

namespace {

// Shows at most three quoted names and counts the rest. Five names a to e give "'a', 'b', 'c' and
// 2 more", and an empty list gives "".
std::string names_text(const std::vector<std::string>& names) {
  std::string text;
  const std::size_t shown = std::min<std::size_t>(names.size(), 3);
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) text += ", ";
    text += in_quotes(names[i]);
  }
  if (names.size() > shown) {
    text += " and " + std::to_string(names.size() - shown) + " more";
  }
  return text;
}


// The size goes in the high 32 bits and the address in the low 32, so two lines share a key only
// when both match. Size 0x200 at 0x20000004 gives 0x0000020020000004.
std::uint64_t place_key(std::uint32_t size, std::uint32_t address) {
  return (std::uint64_t{size} << 32) | address;
}

// Where a finding about a map stands, and what the map says of a section.
class map_checks {
 public:
  // broken_lines_ is taken from the findings present at construction, so only errors found before
  // the map checks keep the checks silent about a definition line. Errors the checks add later do
  // not.
  map_checks(const memdef_view& definition, const map_type_traits& type,
             const map_view& map, std::vector<lint_finding>& findings)
      : definition_(definition),
        type_(type),
        map_(map),
        findings_(findings),
        used_(map.listing.sections.size(), false),
        broken_lines_(error_lines(findings, definition.path)) {
    // Only the other types whose reader is a c_map_file_elxr contribute a line pattern.
    // other_types_taking uses these patterns to name the types that would read a skipped line.
    for (const std::string& keyword : type_keywords()) {
      if (keyword == type.keyword) continue;
      const std::unique_ptr<c_map_file> reader = make_map_reader(keyword, "");
      const auto* listing = dynamic_cast<const c_map_file_elxr*>(reader.get());
      if (listing != nullptr) {
        other_patterns_.emplace_back(keyword, listing->line_regex());
      }
    }
    // Lost lines are left out, and addresses are masked with the type's mask as the reader stores
    // them, so find_record can look up a reader section by its own size and address.
    const std::vector<listing_section>& sections = map.listing.sections;
    for (std::size_t i = 0; i < sections.size(); ++i) {
      if (sections[i].lost) continue;
      by_place_[place_key(sections[i].size, sections[i].address & type.mask)]
          .push_back(i);
    }
  }

  void run();

 private:
  // Columns are kept 0-based inside the checks and written 1-based. A line of 0 is raised to 1, so
  // a finding still stands at a valid place in the map.
  void add_at_map(std::size_t line, std::size_t column, severity level,
                  const char* kind, std::string message,
                  std::string hint = {}) {
    findings_.push_back({map_.path, std::max<std::size_t>(line, 1), column + 1,
                         level, kind, std::move(message), std::move(hint)});
  }
  void add_at_map(const listing_section* section, severity level,
                  const char* kind, std::string message,
                  std::string hint = {}) {
    add_at_map(section != nullptr ? section->line : 1,
               section != nullptr ? section->name_column : 0, level, kind,
               std::move(message), std::move(hint));
  }
  void add_at_definition(const memdef_line& line, std::size_t column,
                         severity level, const char* kind, std::string message,
                         std::string hint = {}) {
    findings_.push_back({definition_.path, line.number, column + 1, level, kind,
                         std::move(message), std::move(hint)});
  }

  // Whether a definition line already has an error: its entry or search
  // says nothing the map could add to.
  bool has_error_at(const memdef_line& line) const;
  const listing_section* first_section() const;
  // Whether the bytes of `record` are counted as the stack block that the
  // type takes from its stack symbols (Zild's .stack section).
  bool in_stack_block(const listing_section& record) const;
  const listing_section* find_record(const map_section& section,
                                     bool mark_used);
  const listing_section* find_taken(std::string_view name) const;

  void check_wide_listing();
  void check_dropped();
  void check_outside(const dropped_section& dropped,
                     const listing_section* record);
  void check_nothing_placed();
  void check_unallocated();
  void check_unused_entries();
  void check_searches();
  void check_ambiguities();
  void check_unmatched();
  void check_zild();

  std::string other_types_taking(const listing_section& record) const;

  const memdef_view& definition_;
  const map_type_traits& type_;
  const map_view& map_;
  std::vector<lint_finding>& findings_;
  // A listing line is matched at most once. Two reader sections with the same size, address and
  // name therefore bind to successive lines rather than to the same line.
  std::vector<bool> used_;  // per listing line: matched with a section
  // The definition's lines with an error, found before the map checks.
  const std::unordered_set<std::size_t> broken_lines_;
  // The index where the Altium-table search resumes, one past the last line found.
  std::size_t cursor_ = 0;
  // The listing lines by size and address as the reader sees it.
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> by_place_;
  // The line patterns of the other listing types, for the lines they would
  // take.
  std::vector<std::pair<std::string, std::unique_ptr<const line_pattern>>>
      other_patterns_;
};

bool map_checks::has_error_at(const memdef_line& line) const {
  return broken_lines_.count(line.number) != 0;
}

// Prefers the first line the reader took. Otherwise it returns the first line, or nullptr for an
// empty listing, which add_at_map places at 1:1.
const listing_section* map_checks::first_section() const {
  for (const listing_section& section : map_.listing.sections) {
    if (section.taken) return &section;
  }
  return map_.listing.sections.empty() ? nullptr
                                       : &map_.listing.sections.front();
}

// The line a section of the reader came from: the first line not yet
// matched with the section's size, address and name, then (for Zild, whose
// post_process moves '.data') one with its size and name. nullptr for blocks
// made from the definition.
const listing_section* map_checks::find_record(const map_section& section,
                                               bool mark_used) {
  // With mark_used false the lookup binds no line. check_unallocated and check_unmatched use it
  // that way, after check_dropped has already bound the lines of dropped sections.
  const std::vector<listing_section>& sections = map_.listing.sections;
  const auto take = [&](std::size_t i) -> const listing_section* {
    if (mark_used) used_[i] = true;
    return &sections[i];
  };
  if (!type_.listing) {
    // The Altium table: a line that begins with the name, looked for from
    // the line after the last one found, as the reader tells them in order.
    for (std::size_t n = 0; n < sections.size(); ++n) {
      const std::size_t i = (cursor_ + n) % sections.size();
      if (used_[i] ||
          sections[i].text.compare(0, section.name.size(), section.name) != 0) {
        continue;
      }
      cursor_ = i + 1;
      return take(i);
    }
    return nullptr;
  }
  // Among lines with the same size and masked address, the first unbound line whose text contains
  // the name is taken. contains is a substring test, so a name that appears inside a longer name
  // also matches.
  const auto found = by_place_.find(place_key(section.size, section.address));
  if (found != by_place_.end()) {
    for (const std::size_t i : found->second) {
      if (!used_[i] && contains(sections[i].text, section.name)) return take(i);
    }
  }
  // The Zild fallback ignores the address, because post_process has moved '.data', and matches on
  // size and name alone.
  if (type_.keyword == "Zild") {
    for (std::size_t i = 0; i < sections.size(); ++i) {
      if (!used_[i] && !sections[i].lost && sections[i].size == section.size &&
          contains(sections[i].text, section.name)) {
        return take(i);
      }
    }
  }
  return nullptr;
}

bool map_checks::in_stack_block(const listing_section& record) const {
  // Only types with unmasked_stack build a stack block from their symbols. The sums are widened to
  // 64 bits so a block that ends at 4 GiB does not wrap. A record at 0x20001100 of 0x100 bytes
  // lies in a "stack" block at 0x20001000 of 0x400 bytes, because 0x20001200 is at most
  // 0x20001400.
  if (!type_.unmasked_stack) return false;
  const std::uint64_t begin = record.address;
  const std::uint64_t end = begin + record.size;
  for (const map_section& block : map_.result.report.memory_sections) {
    if (block.name == "stack" && begin >= block.address &&
        end <= std::uint64_t{block.address} + block.size) {
      return true;
    }
  }
  return false;
}

const listing_section* map_checks::find_taken(std::string_view name) const {
  for (const listing_section& record : map_.listing.sections) {
    // Returns the first taken, not lost line whose name as taken equals `name`, or nullptr.
    if (record.taken && !record.lost && record.taken_name == name) {
      return &record;
    }
  }
  return nullptr;
}

// check_dropped runs first and binds the dropped sections' lines, so later lookups cannot rebind
// them. When nothing is placed a single summary replaces the per-section checks. The Zild layout
// check runs in either case.
void map_checks::run() {
  check_wide_listing();
  check_dropped();
  if (!map_.result.has_sections) {
    check_nothing_placed();
  } else {
    check_unallocated();
    check_unused_entries();
    check_searches();
    check_ambiguities();
    check_unmatched();
  }
  if (type_.keyword == "Zild") check_zild();
}

// A single finding stands at the first wide line. It counts every lost line and names up to three
// of them.
void map_checks::check_wide_listing() {
  const listing_section* first_wide = nullptr;
  std::vector<std::string> lost;
  for (const listing_section& section : map_.listing.sections) {
    if (section.wide && first_wide == nullptr) first_wide = &section;
    if (section.lost) {
      lost.push_back(section.written_name());
    }
  }
  if (first_wide == nullptr) return;
  add_at_map(first_wide, severity::error, "wide-listing",
             "the listing is in the wide format (objdump -h -w): the reader "
             "takes the line after each section line as its attribute line, "
             "so " +
                 std::to_string(lost.size()) + " sections are lost" +
                 (lost.empty() ? std::string() : " (" + names_text(lost) + ")"),
             "list the sections with objdump -h, without -w");
}

std::string map_checks::other_types_taking(
    const listing_section& record) const {
  std::vector<std::string> takers;
  line_groups groups;
  // Each other type whose line pattern matches the line's text is named. Three takers give "A, B
  // and C take it", one gives "A takes it", and none gives an empty string, which becomes an empty
  // hint.
  for (const auto& [keyword, pattern] : other_patterns_) {
    if (pattern->match(record.text, groups)) {
      takers.push_back(keyword);
    }
  }
  if (takers.empty()) return {};
  std::string text;
  for (std::size_t i = 0; i < takers.size(); ++i) {
    if (i > 0) text += i + 1 == takers.size() ? " and " : ", ";
    text += takers[i];
  }
  return text + (takers.size() == 1 ? " takes it" : " take it");
}

void map_checks::check_dropped() {
  for (const dropped_section& dropped : map_.result.dropped) {
    const map_section& section = dropped.section;
    const listing_section* record = find_record(section, true);
    // A section with no listing line counts as occupying memory, because it was built from the
    // definition. Zero-size drops are never reported.
    const bool occupies = record == nullptr || map_.listing.occupies(*record);
    const std::string name = in_quotes(section.name);
    const std::string size = std::to_string(section.size) + " bytes";
    switch (dropped.reason) {
      case drop_reason::zero_size:
        break;
      case drop_reason::outside_entries:
        if (occupies) check_outside(dropped, record);
        break;
      case drop_reason::name_rule:
        if (!occupies) break;
        add_at_map(record, severity::warning, "debug-rule",
                   name + " (" + size + ") is left out: " +
                       (contains(section.name, "debug")
                            ? "its name contains 'debug'"
                            : "the listing readers leave out sections "
                              "named 'heap', 'linfix', 'gstackfix' and "
                              "'note.renesas'"),
                   "rename the output section in the linker script");
        break;
      case drop_reason::attribute_rule:
        if (!occupies) break;
        add_at_map(record, severity::warning, "debug-rule",
                   name + " (" + size +
                       ") is left out: its attribute line says DEBUGGING");
        break;
      case drop_reason::name_list:
        // These need a listing line. A line inside the type's stack block is counted by that
        // block, so it is not reported as skipped.
        if (!occupies || record == nullptr || in_stack_block(*record)) break;
        add_at_map(record, severity::warning, "name-list",
                   name + " (" + size + ") is not among the " + type_.keyword +
                       " section names: Morvek skips it",
                   other_types_taking(*record));
        break;
      case drop_reason::no_attribute_line:
        // A wide line has already been reported by check_wide_listing, so its missing attribute
        // line is not reported twice.
        if (!occupies || (record != nullptr && record->wide)) break;
        add_at_map(record, severity::warning, "no-attribute-line",
                   "the listing ends after this section line, without its "
                   "attribute line: " +
                       name + " is left out",
                   "is the listing cut short?");
        break;
    }
  }
}

void map_checks::check_outside(const dropped_section& dropped,
                               const listing_section* record) {
  const map_section& section = dropped.section;
  const std::uint64_t begin = section.address;
  const std::uint64_t end = begin + section.size;
  // An 'extern_memory_' block without a listing line comes from the definition's EXTERN entries.
  // It skips the test below, which would otherwise find it inside its own entry and return.
  const bool extern_block =
      record == nullptr && section.name.rfind("extern_memory_", 0) == 0;
  // Inside an EEPROM, RESERVED or EXTERN entry a map section is left out by
  // design.
  for (const memdef_keyword keyword :
       {memdef_keyword::eeprom, memdef_keyword::reserved,
        memdef_keyword::external}) {
    if (extern_block) break;
    for (const mem_entry& entry : definition_.list_of(keyword)) {
      if (begin >= entry.start &&
          end <= std::uint64_t{entry.start} + entry.length) {
        return;
      }
    }
  }
  // The nearest PROGRAM or MEMORY entry, by the bytes between them.
  const memdef_line* nearest = nullptr;
  // An overlapping entry has distance 0, and a disjoint one has the gap plus 1. An overlap
  // therefore always beats a disjoint entry, and a section right next to an entry still counts as
  // 1 away.
  std::uint64_t best = ~std::uint64_t{0};
  std::string relation;
  for (const memdef_keyword keyword :
       {memdef_keyword::program, memdef_keyword::memory}) {
    const mem_list& list = definition_.list_of(keyword);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::uint64_t start = list[i].start;
      const std::uint64_t stop = start + list[i].length;
      // Zero-length entries are never offered as the nearest.
      if (list[i].length == 0) continue;
      std::uint64_t distance = 0;
      std::string how;
      const std::string where = std::string(keyword_text(keyword)) + " entry " +
                                address_text(start) + " to " +
                                address_text(stop);
      // For the listing line in the file's own example, 0x4004 bytes at 0x20000004 end at
      // 0x20004008. Against a MEMORY entry that ends at 0x20000100, this gives "it runs 16136
      // bytes past the end".
      if (begin < stop && end > start) {
        how = begin < start ? "it starts " + std::to_string(start - begin) +
                                  " bytes before the " + where
                            : "it runs " + std::to_string(end - stop) +
                                  " bytes past the end of the " + where;
      } else {
        distance = begin >= stop ? begin - stop + 1 : start - end + 1;
        how = "the nearest entry is the " + where;
      }
      // The strict < keeps the first of equally near entries. PROGRAM entries come before MEMORY
      // entries, and lower indexes first.
      if (distance < best) {
        best = distance;
        nearest = definition_.line_of(keyword, i);
        relation = how;
      }
    }
  }
  std::string hint = relation;
  if (nearest != nullptr) {
    hint +=
        " (" + definition_.path + ":" + std::to_string(nearest->number) + ")";
  }
  // The two addresses differ when the reader masks addresses, so the hint shows both forms.
  if (record != nullptr && record->address != section.address) {
    hint += "; the " + type_.keyword + " reader reads its address " +
            address_text(record->address) + " as " +
            address_text(section.address);
  }
  const std::string message =
      in_quotes(section.name) + " (" + std::to_string(section.size) +
      " bytes at " + address_text(section.address) +
      ") lies in no PROGRAM or MEMORY entry: Morvek counts it nowhere";
  // The suffix is read as a decimal number, so "extern_memory_2" points at the second EXTERN line.
  // The message drops the quoted name and keeps the rest from " (" on.
  if (extern_block) {
    // Numbered from 1 after the prefix.
    std::size_t number = 0;
    const std::string_view digits =
        std::string_view(section.name).substr(std::strlen("extern_memory_"));
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    const std::size_t index = number - 1;
    if (const memdef_line* line =
            definition_.line_of(memdef_keyword::external, index)) {
      add_at_definition(
          *line, line->keyword_column, severity::error, "outside-entries",
          "this EXTERN block" + message.substr(message.find(" (")), hint);
      return;
    }
  }
  // A stack block made from symbols stands at the '__stack_begin' symbol line. add_at_map raises a
  // line of 0 to 1.
  if (record == nullptr && section.name == "stack") {
    add_at_map(map_.listing.stack_begin_line, 0, severity::error,
               "outside-entries", "the Zild stack block " + message, hint);
    return;
  }
  // A 'rodata' block without its own line is attributed to the '.data' line the reader took.
  if (record == nullptr && section.name == "rodata") {
    record = find_taken(".data");
  }
  add_at_map(record, severity::error, "outside-entries", message, hint);
}

// Tallies the drops by reason. With three drops outside entries and one of size 0, the message
// ends "of the sections read, 3 lie in no entry, 1 have size 0". An empty listing replaces the
// message entirely.
void map_checks::check_nothing_placed() {
  std::map<drop_reason, std::size_t> counts;
  for (const dropped_section& dropped : map_.result.dropped) {
    ++counts[dropped.reason];
  }
  std::size_t lost = 0;
  for (const listing_section& section : map_.listing.sections) {
    lost += section.lost ? 1 : 0;
  }
  std::string parts;
  const auto part = [&parts](std::size_t count, const std::string& what) {
    if (count == 0) return;
    parts += (parts.empty() ? "" : ", ") + std::to_string(count) + " " + what;
  };
  part(counts[drop_reason::outside_entries], "lie in no entry");
  part(counts[drop_reason::name_list],
       "are not among the " + type_.keyword + " section names");
  part(counts[drop_reason::name_rule] + counts[drop_reason::attribute_rule],
       "are debugging material or excluded by name");
  part(counts[drop_reason::zero_size], "have size 0");
  part(counts[drop_reason::no_attribute_line], "lack their attribute line");
  part(lost, "were eaten as attribute lines");
  std::string message =
      "no section is placed, so Morvek prints its banner and no report";
  if (!parts.empty()) message += ": of the sections read, " + parts;
  if (map_.listing.sections.empty()) {
    message = type_.listing
                  ? "no section line: this is no section-header listing, so "
                    "Morvek prints its banner and no report"
                  : "no line of a memory map table: Morvek prints its banner "
                    "and no report";
  }

  // What the other types make of the same files.
  std::string best_type;
  std::size_t best_count = 0;
  std::uint64_t best_bytes = 0;
  // Each other type reads the same two files. The type that places the most sections wins, with
  // the first in keyword order winning a tie. A type that places none is never suggested, because
  // best_count starts at 0.
  for (const std::string& keyword : type_keywords()) {
    if (keyword == type_.keyword) continue;
    memory_report report;
    if (compute_memory_report(map_.path, definition_.path, keyword, report) !=
        report_status::ok) {
      continue;
    }
    const std::size_t count =
        report.program_sections.size() + report.memory_sections.size();
    if (count > best_count) {
      best_type = keyword;
      best_count = count;
      best_bytes = std::uint64_t{report.rom_used} + report.ram_bytes;
    }
  }
  std::string hint;
  if (!best_type.empty()) {
    hint = "with this definition " + best_type + " places " +
           std::to_string(best_count) + " sections (" +
           std::to_string(best_bytes) + " bytes)";
  } else if (map_.listing.sections.empty() && type_.listing) {
    hint = "give the output of objdump -h IMAGE";
  } else {
    hint = "compare the entries' addresses with the listing's VMA column";
  }
  add_at_map(first_section(), severity::error, "no-section-placed", message,
             hint);
}

// A section that takes no memory on the target (objdump shows no ALLOC)
// but lies in an entry, such as '.comment' at address 0 where the flash
// starts at 0: Morvek counts it all the same.
void map_checks::check_unallocated() {
  const memory_report& report = map_.result.report;
  for (const section_list* sections :
       {&report.program_sections, &report.memory_sections}) {
    // Only placed sections with a listing line whose attributes show no allocation are reported.
    // The hint quotes the name as the listing writes it.
    for (const map_section& section : *sections) {
      const listing_section* record = find_record(section, false);
      if (record == nullptr || map_.listing.occupies(*record)) continue;
      add_at_map(
          record, severity::warning, "not-allocated",
          in_quotes(section.name) + " (" + std::to_string(section.size) +
              " bytes) takes no memory on the target (no ALLOC), but "
              "lies in a " +
              (sections == &report.program_sections ? "PROGRAM" : "MEMORY") +
              " entry: Morvek counts it",
          "discard it in the linker script (/DISCARD/ : { *(" +
              record->written_name() +
              ") }) or remove it from the image (objcopy -R)");
    }
  }
}

void map_checks::check_unused_entries() {
  const memory_report& report = map_.result.report;
  for (const memdef_keyword keyword :
       {memdef_keyword::program, memdef_keyword::memory}) {
    const section_list& sections = keyword == memdef_keyword::program
                                       ? report.program_sections
                                       : report.memory_sections;
    const mem_list& list = definition_.list_of(keyword);
    std::vector<bool> used(list.size(), false);
    for (const map_section& section : sections) {
      // A negative or out-of-range area_index marks no entry as used.
      if (section.area_index >= 0 &&
          static_cast<std::size_t>(section.area_index) < used.size()) {
        used[static_cast<std::size_t>(section.area_index)] = true;
      }
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const memdef_line* line = definition_.line_of(keyword, i);
      // Entries without a definition line, or whose line already has an error, are not reported.
      if (used[i] || line == nullptr || has_error_at(*line)) continue;
      add_at_definition(
          *line, line->keyword_column, severity::warning, "unused-entry",
          "no section of " + map_.path + " lies in this " +
              std::string(keyword_text(keyword)) + " entry (" +
              address_text(list[i].start) + " to " +
              address_text(std::uint64_t{list[i].start} + list[i].length) + ")",
          "check its start against the listing's VMA column, or remove it");
    }
  }
}

// Where each term of a SEARCH line stands, by its text as written.
std::size_t term_column(const memdef_line& line, std::string_view term) {
  // Steps through the whitespace-separated tokens after the keyword and returns the start of the
  // first token equal to `term`. When no token matches it falls back to the first field.
  const std::string_view code = line.code();
  std::size_t column = line.fields_column();
  while (column < code.size()) {
    while (column < code.size() &&
           (code[column] == ' ' || code[column] == '\t'))
      ++column;
    std::size_t end = column;
    while (end < code.size() && code[end] != ' ' && code[end] != '\t') ++end;
    if (code.substr(column, end - column) == term) return column;
    column = end;
  }
  return line.fields_column();
}

// The i-th search of the report is paired with the i-th SEARCH line of the definition. Only ROM
// sections count as a match.
void map_checks::check_searches() {
  const memory_report& report = map_.result.report;
  for (std::size_t i = 0; i < report.searches.size(); ++i) {
    const search_def& search = report.searches[i];
    const memdef_line* line = definition_.line_of(memdef_keyword::search, i);
    if (line == nullptr || has_error_at(*line)) continue;
    bool matched = false;
    for (const map_section& section : report.program_sections) {
      matched = matched || search.matches(section.name);
    }
    if (matched) continue;
    bool dot_lost = false;
    // For types that drop the leading dot, each dotted term whose bare form appears in a ROM name
    // gets its own warning. The general no-match warning is then left out.
    if (type_.strips_dot) {
      const auto check_terms = [&](const std::vector<std::string>& terms,
                                   const char* prefix) {
        for (const std::string& term : terms) {
          // A lone "." is skipped, because it has no bare form.
          if (term.size() < 2 || term[0] != '.') continue;
          const std::string bare = term.substr(1);
          bool found = false;
          for (const map_section& section : report.program_sections) {
            found = found || contains(section.name, bare);
          }
          if (!found) continue;
          dot_lost = true;
          add_at_definition(
              *line, term_column(*line, prefix + term), severity::warning,
              "leading-dot",
              in_quotes(term) + " matches no name: the " + type_.keyword +
                  " reader stores section names without their leading "
                  "dot ('.text' is 'text')",
              "write " + in_quotes(prefix + bare));
        }
      };
      // Any-terms are written with a leading '|', so their column is looked up as "|term".
      check_terms(search.all_terms, "");
      check_terms(search.any_terms, "|");
    }
    if (dot_lost) continue;
    // The hint gives the first RAM section the search matches, or failing that the first dropped
    // section it matches. Otherwise it stays empty.
    std::string hint;
    for (const map_section& section : report.memory_sections) {
      if (hint.empty() && search.matches(section.name)) {
        hint = "it matches " + in_quotes(section.name) +
               ", a RAM section: searches count ROM sections only";
      }
    }
    for (const dropped_section& dropped : map_.result.dropped) {
      if (hint.empty() && search.matches(dropped.section.name)) {
        hint = "it matches " + in_quotes(dropped.section.name) +
               ", which Morvek leaves out (" +
               drop_reason_name(dropped.reason) + ")";
      }
    }
    add_at_definition(*line, line->keyword_column, severity::warning,
                      "search-no-match",
                      "this search matches no ROM section of " + map_.path +
                          ": it counts 0 bytes",
                      hint);
  }
}

// claimed_by runs parallel to program_sections. A match is grouped under (matching search,
// claiming search) unless it is the claimer's match on the first section with that name. If search
// 0 claims 'a' and search 2 also matches it, the key (2, 0) puts a finding on search 2's line that
// names search 0's line. A second section named 'a' matched by search 0 goes under (0, 0).
void map_checks::check_ambiguities() {
  const memory_report& report = map_.result.report;
  // Per pair (search that matched again, search that had claimed the
  // name): the names and their bytes.
  struct repeat {
    std::vector<std::string> names;
    std::uint64_t bytes = 0;
  };
  std::map<std::pair<int, int>, repeat> repeats;
  std::set<std::string> claimed_names;
  std::size_t k = 0;
  for (const map_section& section : report.program_sections) {
    // The search that claims the name, for this section and those before.
    const int claimer = report.claimed_by[k++];
    const bool first = claimed_names.insert(section.name).second;
    for (std::size_t j = 0; j < report.searches.size(); ++j) {
      const int search = static_cast<int>(j);
      if (!report.searches[j].matches(section.name)) continue;
      if (first && search == claimer) continue;
      repeat& entry = repeats[{search, claimer}];
      if (std::find(entry.names.begin(), entry.names.end(), section.name) ==
          entry.names.end()) {
        entry.names.push_back(section.name);
      }
      entry.bytes += section.size;
    }
  }
  // std::map iterates the pairs in key order, so the findings come out by matching search, then by
  // claimer.
  for (const auto& [searches, entry] : repeats) {
    const memdef_line* line = definition_.line_of(
        memdef_keyword::search, static_cast<std::size_t>(searches.first));
    const memdef_line* other = definition_.line_of(
        memdef_keyword::search, static_cast<std::size_t>(searches.second));
    if (line == nullptr || other == nullptr) continue;
    const std::string bytes = std::to_string(entry.bytes) + " bytes";
    if (searches.first == searches.second) {
      add_at_definition(
          *line, line->keyword_column, severity::warning, "ambiguous",
          "matches more than one section named " + names_text(entry.names) +
              ": Morvek counts a name once, so " + bytes +
              " count for no search and go to Morvek.amb");
    } else {
      add_at_definition(
          *line, line->keyword_column, severity::warning, "ambiguous",
          "matches " + names_text(entry.names) + " (" + bytes +
              "), which the search on line " + std::to_string(other->number) +
              " counts already: Morvek lists them in Morvek.amb",
          "make the searches exclusive, e.g. with !terms");
    }
  }
}

void map_checks::check_unmatched() {
  const memory_report& report = map_.result.report;
  // Without any SEARCH line nothing is claimed, and listing every ROM section would say nothing
  // useful.
  if (report.searches.empty()) return;
  std::uint64_t bytes = 0;
  std::vector<std::string> names;
  const map_section* largest = nullptr;
  std::size_t k = 0;
  for (const map_section& section : report.program_sections) {
    if (report.claimed_by[k++] != memory_report::kNoSearch) continue;
    bytes += section.size;
    names.push_back(section.name);
    // The note stands at the line of the largest unclaimed section. The first of equally large
    // ones is kept.
    if (largest == nullptr || section.size > largest->size) largest = &section;
  }
  if (largest == nullptr) return;
  add_at_map(find_record(*largest, false), severity::note, "unmatched-bytes",
             std::to_string(bytes) + " bytes of ROM in " +
                 std::to_string(names.size()) +
                 " sections are counted by no search: " + names_text(names),
             "add a SEARCH line for them");
}

void map_checks::check_zild() {
  const listing_section* data = find_taken(".data");
  const listing_section* data_begin = find_taken(".data_begin");
  // Without '.data' there is nothing for Zild to move, so the layout is not checked.
  if (data == nullptr) return;
  if (data_begin == nullptr) {
    add_at_map(data, severity::warning, "zild-layout",
               "Zild moves '.data' to the address of '.data_begin', but the "
               "listing has no '.data_begin': '.data' stays, and neither "
               "'rodata' nor the stack is added",
               "give the RAM copy of the data an output section "
               "'.data_begin' in the linker script");
    return;
  }
  // Either stack symbol line is enough for the stack block, so only their absence leads to the
  // warning below.
  if (map_.listing.stack_begin_line != 0 || map_.listing.stack_end_line != 0) {
    return;
  }
  std::string hint =
      "append the symbol table (nm IMAGE) to the listing, with lines such "
      "as '20001000 B __stack_end'";
  // When the listing holds a stack symbol line in the wrong shape, the hint points at that line
  // instead.
  if (map_.listing.malformed_stack_line != 0) {
    hint = "line " + std::to_string(map_.listing.malformed_stack_line) +
           " names a stack symbol, but not as 'VALUE TYPE NAME' alone on "
           "its line with lower-case digits";
  }
  add_at_map(data_begin, severity::warning, "zild-layout",
             "no '__stack_begin' or '__stack_end' symbol line: Zild adds no "
             "stack block",
             hint);
}

}  // namespace

// At most one finding is added, for the first shape recognised in the order ELF, linker map,
// readelf, at 1:1 of the map. It returns true only when it has added one.
bool lint_map_shape(const map_view& map, std::vector<lint_finding>& findings) {
  const map_listing& listing = map.listing;
  std::string message;
  if (listing.is_elf) {
    message = "this is an ELF image, not a listing of its sections";
  } else if (listing.is_linker_map) {
    message = "this is the linker's -Map file, not a listing of the sections";
  } else if (listing.is_readelf) {
    message = "this is readelf output, not the listing Morvek reads";
  } else {
    return false;
  }
  findings.push_back({map.path, 1, 1, severity::error, "not-a-listing",
                      message + ": Morvek finds no section in it",
                      "give the output of objdump -h IMAGE"});
  return true;
}

void lint_map(const memdef_view& definition, const map_type_traits& type,
              const map_view& map, std::vector<lint_finding>& findings) {
  // map_checks holds references to all four arguments, so it lives only for this call.
  map_checks checks(definition, type, map, findings);
  checks.run();
}

// The placed sections, program first, are paired by index with match.ranges, and the loop stops at
// the shorter of the two. Only ranges missing from the image or differing in size are reported. A
// listing line is matched by size and by the name with or without its leading dot, so readers that
// drop the dot still find their line.
void lint_image(const map_view& map, const std::string& image_path,
                const image_analysis& image,
                std::vector<lint_finding>& findings) {
  const memory_report& report = map.result.report;
  const image_match& match = image.attribution.match;
  // The placed sections in report order, as match_image has them.
  std::vector<const map_section*> placed;
  for (const map_section& section : report.program_sections) {
    placed.push_back(&section);
  }
  for (const map_section& section : report.memory_sections) {
    placed.push_back(&section);
  }
  for (std::size_t i = 0; i < placed.size() && i < match.ranges.size(); ++i) {
    const image_range& range = match.ranges[i];
    if (range.matched || (range.reason != unmatched_reason::not_in_image &&
                          range.reason != unmatched_reason::size_differs)) {
      continue;
    }
    const map_section& section = *placed[i];
    const listing_section* record = nullptr;
    for (const listing_section& line : map.listing.sections) {
      if (line.taken && !line.lost && line.size == section.size &&
          (line.taken_name == section.name ||
           line.taken_name == "." + section.name)) {
        record = &line;
        break;
      }
    }
    std::string message = "section " + in_quotes(section.name) + " at " +
                          address_text(section.address) + " (" +
                          std::to_string(section.size) + " bytes) ";
    const char* kind = "image-missing";
    if (range.reason == unmatched_reason::size_differs) {
      kind = "image-size";
      message += "has " + std::to_string(range.image_size) +
                 " bytes in the image " + in_quotes(image_path);
    } else {
      message += "is not in the image " + in_quotes(image_path);
    }
    findings.push_back(
        {map.path, record != nullptr ? record->line : 1,
         record != nullptr ? record->name_column + 1 : 1, severity::warning,
         kind, message + ": its symbols and files are unknown",
         "the map and the image come from different links; give the map "
         "of the same link as the image"});
  }
  // Image sections the map does not place get a note at 1:1 of the image, but only when no listing
  // line names them, either as written or as taken.
  for (const std::size_t i : match.not_placed) {
    const image_section& section = image.image.sections[i];
    // A section the map lists but the reader does not place has its
    // finding from the map checks already.
    const bool listed = std::any_of(
        map.listing.sections.begin(), map.listing.sections.end(),
        [&](const listing_section& line) {
          return line.written_name() == section.name ||
                 line.taken_name == section.name;
        });
    if (listed) continue;
    findings.push_back(
        {image_path, 1, 1, severity::note, "image-not-placed",
         "the image's section " + in_quotes(section.name) + " at " +
             address_text(section.address) + " (" +
             std::to_string(section.size) +
             " bytes) is on no line of " + in_quotes(map.path),
         ""});
  }
}

}  // namespace morvek
