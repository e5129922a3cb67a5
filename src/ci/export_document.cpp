/*
 * Turns one analysis into the JSON export document and into a CSV table of its sections.
 * export_document builds the document top-down from the report's definition, placed sections, RAM,
 * ROM, segments, searches, claims and an audit, using ordered_json so keys keep the order they are
 * added in. Small helpers each build one part of it. hex_text and json_number are also used by
 * other printers, and json_number turns every figure that can come from a zero divisor into null.
 * write_csv walks the program and memory section lists plus the dropped sections, one row each,
 * with csv_field quoting text where needed.
 */
#include "ci/export_document.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "ci/audit.h"
#include "eep/eep_report.h"

namespace morvek {

using json = nlohmann::ordered_json;

// Eleven chars hold "0x", eight digits and the terminating NUL, and every 32-bit value fits in
// eight digits; 255 gives "0x000000FF".
std::string hex_text(std::uint32_t value) {
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

// NaN and both infinities become null; any finite value, zero included, stays a number.
json json_number(double value) {
  return std::isfinite(value) ? json(value) : json(nullptr);
}

namespace {

// One object per entry in list order, where index is the entry's position in its list; an empty
// list gives an empty array, not null.
json entries(const mem_list& list) {
  json array = json::array();
  for (std::size_t i = 0; i < list.size(); ++i) {
    array.push_back({{"index", i},
                     {"start", list[i].start},
                     {"start_hex", hex_text(list[i].start)},
                     {"length", list[i].length},
                     {"length_hex", hex_text(list[i].length)}});
  }
  return array;
}

json section_fields(const map_section& section) {
  return {{"name", section.name},
          {"address", section.address},
          {"address_hex", hex_text(section.address)},
          {"size", section.size},
          {"bit_flag", section.bit_flag}};
}

// Program sections come first, then memory sections, each in report order. claimed_by is read in
// step with program_sections, so it must hold at least one entry per program section. For a
// program section, segment repeats area_index; memory sections have no segment and no claim, so
// both are null.
json placed_sections(const memory_report& report) {
  json array = json::array();
  std::size_t i = 0;
  for (const map_section& section : report.program_sections) {
    json entry = section_fields(section);
    entry["list"] = "program";
    entry["area_index"] = section.area_index;
    entry["segment"] = section.area_index;
    const int claim = report.claimed_by[i++];
    // kNoSearch marks a section that no search claimed, and it is written as null rather than as
    // its sentinel value.
    entry["claimed_by"] =
        claim == memory_report::kNoSearch ? json(nullptr) : json(claim);
    array.push_back(std::move(entry));
  }
  for (const map_section& section : report.memory_sections) {
    json entry = section_fields(section);
    entry["list"] = "memory";
    entry["area_index"] = section.area_index;
    entry["segment"] = nullptr;
    entry["claimed_by"] = nullptr;
    array.push_back(std::move(entry));
  }
  return array;
}

// Pairs report.segments[i] with program_list[i] for the start address, so the report may have no
// more segments than the definition has program entries. free and percent come from segment_usage,
// and percent goes through json_number.
json segments(const memory_report& report) {
  const mem_list& program = report.definition.program_list;
  json array = json::array();
  for (std::size_t i = 0; i < report.segments.size(); ++i) {
    const segment_usage& segment = report.segments[i];
    array.push_back({{"index", i},
                     {"start", program[i].start},
                     {"start_hex", hex_text(program[i].start)},
                     {"total", segment.total},
                     {"used", segment.used},
                     {"free", segment.free()},
                     {"percent", json_number(segment.percent())}});
  }
  return array;
}

// share is computed by report.share from the search's total and is null whenever that figure is
// not finite.
json searches(const memory_report& report) {
  json array = json::array();
  for (std::size_t i = 0; i < report.searches.size(); ++i) {
    const search_def& search = report.searches[i];
    array.push_back({{"index", i},
                     {"text", search.text()},
                     {"all_terms", search.all_terms},
                     {"any_terms", search.any_terms},
                     {"none_terms", search.none_terms},
                     {"total", search.total},
                     {"share", json_number(report.share(search.total))}});
  }
  return array;
}

json claims(const memory_report& report) {
  json array = json::array();
  for (const search_claim& claim : report.claims) {
    array.push_back({{"name", claim.name},
                     {"search", claim.search_index},
                     {"search_text", claim.search_text}});
  }
  return array;
}

json ambiguities(const memory_report& report) {
  json array = json::array();
  for (const search_claim& entry : report.ambiguities) {
    array.push_back({{"name", entry.name},
                     {"search_text", entry.search_text},
                     {"other_text", entry.other_text}});
  }
  return array;
}

// The once block takes used and free straight from the sizes and only its total from
// compute_eep_figures; the triple block and the overall figures all come from compute_eep_figures.
json eeprom(const eep_sizes& sizes) {
  const eep_figures figures = compute_eep_figures(sizes);
  return {
      {"once_data_size", sizes.once_data_size},
      {"triple_data_size", sizes.triple_data_size},
      {"once_data_free", sizes.once_data_free},
      {"triple_data_free", sizes.triple_data_free},
      {"total", figures.total},
      {"used", figures.used},
      {"free", figures.free},
      {"percent", json_number(figures.total_percent)},
      {"once",
       {{"total", figures.once_total},
        {"used", sizes.once_data_size},
        {"free", sizes.once_data_free},
        {"percent", json_number(figures.once_percent)}}},
      {"triple",
       {{"total", figures.triple_total},
        {"used", figures.triple_used},
        {"free", figures.triple_free},
        {"percent", json_number(figures.triple_percent)}}},
  };
}

// Null unless used exceeds total; because the test is negated, a NaN on either side also gives
// null. With used 5000 and total 4096 the object holds an excess of 904.
json overuse(double used, double total) {
  if (!(used > total)) return nullptr;
  return {{"used", used}, {"total", total}, {"excess", used - total}};
}

// Enough to show where entries overlap, few enough that a definition of
// thousands of identical entries gives a document of its own size.
constexpr std::size_t kListedOverlaps = 100;

// A reference to one definition entry by the name of its list and its index within that list.
json entry(area_list list, std::size_t index) {
  return {{"list", area_list_name(list)}, {"index", index}};
}

// Gathers the findings a reader checks alongside the figures: sections dropped and why,
// overlapping definition entries, program bytes no search matched or counted twice, and segments,
// RAM or ROM used past their size.
json audit(const analysis& result) {
  const memory_report& report = result.report;
  json dropped = json::array();
  for (const dropped_section& entry : result.dropped) {
    json fields = section_fields(entry.section);
    fields["reason"] = drop_reason_name(entry.reason);
    dropped.push_back(std::move(fields));
  }

  // Both listing limits are kListedOverlaps, while pair_count and entry_count keep the full
  // counts, so the not-listed fields below tell how many were cut.
  const overlap_audit overlaps =
      audit_overlaps(report.definition, kListedOverlaps, kListedOverlaps);
  json pairs = json::array();
  for (const entry_overlap& overlap : overlaps.pairs) {
    pairs.push_back(
        {{"first", entry(overlap.first_list, overlap.first_index)},
         {"second", entry(overlap.second_list, overlap.second_index)},
         {"start", overlap.start},
         {"end", overlap.end}});
  }
  json groups = json::array();
  for (const overlap_group& group : overlaps.groups) {
    json members = json::array();
    for (const entry_ref& member : group.entries) {
      members.push_back(entry(member.list, member.index));
    }
    // entries_not_listed is entry_count minus the entries listed; for example, a group of 250
    // entries with 100 listed reports 150.
    groups.push_back(
        {{"start", group.start},
         {"end", group.end},
         {"entry_count", group.entry_count},
         {"entries", std::move(members)},
         {"entries_not_listed", group.entry_count - group.entries.size()}});
  }

  const program_breakdown breakdown = break_down_program(report);

  json segments_over = json::array();
  for (std::size_t i = 0; i < report.segments.size(); ++i) {
    const segment_usage& segment = report.segments[i];
    // Only segments used past their size are listed, and testing before subtracting keeps excess
    // always above zero.
    if (segment.used > segment.total) {
      segments_over.push_back({{"index", i},
                               {"used", segment.used},
                               {"total", segment.total},
                               {"excess", segment.used - segment.total}});
    }
  }

  return {
      {"dropped_sections", std::move(dropped)},
      {"overlapping_entries", std::move(pairs)},
      {"overlapping_entries_not_listed",
       overlaps.pair_count - overlaps.pairs.size()},
      {"overlap_groups", std::move(groups)},
      {"unmatched",
       {{"bytes", breakdown.unmatched_bytes},
        {"share", json_number(report.share(breakdown.unmatched_bytes))},
        {"sections", breakdown.unmatched_sections}}},
      {"not_counted_again",
       {{"bytes", breakdown.not_counted_again},
        {"share", json_number(report.share(breakdown.not_counted_again))}}},
      {"segments_over", std::move(segments_over)},
      {"ram_over", overuse(report.ram_used(), report.ram_total)},
      {"rom_over", overuse(report.rom_used, report.rom_total)},
  };
}

}  // namespace

// Every top-level key is written on every call, in this order, even when the map gave no sections;
// only the EEPROM parts can be null as a whole.
json export_document(const analysis& result) {
  const memory_report& report = result.report;
  const c_memory_def& definition = report.definition;

  json document;
  document["schema"] = kExportSchema;
  // The EEPROM project path is written only when the analysis has EEPROM figures; otherwise the
  // field is null.
  document["inputs"] = {
      {"type", result.inputs.type},
      {"memory_definition", result.inputs.definition_path},
      {"map", result.inputs.map_path},
      {"eeprom_project",
       result.has_eep ? json(result.inputs.eep_path) : json(nullptr)}};
  // has_sections false gives "no_sections", and the rest of the document is still filled from the
  // report.
  document["status"] = result.has_sections ? "ok" : "no_sections";
  document["memory_definition"] = {
      {"program", entries(definition.program_list)},
      {"memory", entries(definition.memory_list)},
      {"eeprom", entries(definition.eeprom_list)},
      {"reserved", entries(definition.reserved_list)},
      {"extern", entries(definition.extern_list)}};
  document["sections"] = placed_sections(report);
  document["ram"] = {{"total", report.ram_total},
                     {"used_bytes", report.ram_bytes},
                     {"used_bits", report.ram_bits},
                     {"used", report.ram_used()},
                     {"free", report.ram_free()},
                     {"percent", json_number(report.ram_percent())}};
  document["rom"] = {{"total", report.rom_total},
                     {"used", report.rom_used},
                     {"free", report.rom_free()},
                     {"percent", json_number(report.rom_percent())}};
  document["segments"] = segments(report);
  document["searches"] = searches(report);
  // accounted is computed once and used for both the byte count and its share.
  const std::uint32_t accounted = report.accounted();
  document["accounted"] = {{"bytes", accounted},
                           {"share", json_number(report.share(accounted))}};
  document["claims"] = claims(report);
  document["ambiguities"] = ambiguities(report);
  document["ambiguous"] = {
      {"bytes", report.ambiguous_bytes},
      {"share", json_number(report.share(report.ambiguous_bytes))}};
  document["eeprom_project"] =
      result.has_eep ? eeprom(result.eep) : json(nullptr);
  document["audit"] = audit(result);
  return document;
}

// Passing error_handler_t::replace makes dump substitute invalid UTF-8 instead of throwing, so any
// section name can be written.
std::string document_text(const json& document) {
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

namespace {

// Text with no comma, quote, CR or LF goes out bare; otherwise it is wrapped in quotes with each
// inner quote doubled, so a"b becomes "a""b".
void csv_field(std::ostream& out, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    out << text;
    return;
  }
  out << '"';
  for (const char c : text) {
    if (c == '"') out << '"';
    out << c;
  }
  out << '"';
}

void csv_row(std::ostream& out, const map_section& section, const char* list,
             const std::string& segment, const std::string& claim,
             const char* reason) {
  csv_field(out, section.name);
  out << ',' << section.address << ',' << hex_text(section.address) << ','
      << section.size << ',' << section.bit_flag << ',' << list << ',';
  // A negative area_index leaves this field empty rather than writing the number.
  if (section.area_index >= 0) out << section.area_index;
  out << ',' << segment << ',' << claim << ',' << reason << '\n';
}

}  // namespace

// The header row comes first, then the program, memory and dropped sections in that order, told
// apart by the list column. Only program rows carry segment and claim, and only dropped rows a
// reason.
void write_csv(const analysis& result, std::ostream& out) {
  const memory_report& report = result.report;
  out << "name,address,address_hex,size,bit_flag,list,area_index,segment,"
         "claimed_by,reason\n";
  std::size_t i = 0;
  for (const map_section& section : report.program_sections) {
    // claimed_by is indexed in step with program_sections, as in placed_sections.
    const int claim = report.claimed_by[i++];
    csv_row(out, section, "program", std::to_string(section.area_index),
            claim == memory_report::kNoSearch ? std::string()
                                              : std::to_string(claim),
            "");
  }
  for (const map_section& section : report.memory_sections) {
    csv_row(out, section, "memory", "", "", "");
  }
  for (const dropped_section& entry : result.dropped) {
    csv_row(out, entry.section, "dropped", "", "",
            drop_reason_name(entry.reason));
  }
}

}  // namespace morvek
