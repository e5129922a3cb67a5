/*
 * Reads a linked ELF image, pairs its sections with the sections placed from the map, and adds
 * what the bytes are attributed to into the export document or writes it as CSV. analyze_image
 * fills an image_analysis that every later function reads. Each of them indexes
 * attribution.match.ranges and attribution.sections by the same position as placed_sections:
 * program sections first, then memory sections, which is also the order in which match_image
 * builds its ranges. image_document_text avoids building one JSON value per symbol. It puts a
 * marker string where each symbol array belongs, dumps the document, then swaps each marker for an
 * array written by hand.
 */
#include "ci/image_document.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "ci/export_document.h"

namespace morvek {

using json = nlohmann::ordered_json;

namespace {

// Wraps a path in single quotes for messages; nothing inside is escaped.
std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Image addresses may pass 32 bits: at least eight digits.
std::string hex_address(std::uint64_t value) {
  // "0x", up to sixteen hex digits and the terminator need 19 bytes. Example: 0x1000 gives
  // "0x00001000", while 0x100000000 gives all nine digits.
  char text[24];
  std::snprintf(text, sizeof text, "0x%08" PRIX64, value);
  return text;
}

// The list name is written to the audit's and the CSV's "list" field. The pointer refers into the
// report and is valid only while that report lives.
struct placed_ref {
  const map_section* section;
  const char* list;
};

// The placed sections in report order, as the document lists them.
std::vector<placed_ref> placed_sections(const memory_report& report) {
  // Program sections come before memory sections, matching the order match_image gives its ranges.
  std::vector<placed_ref> placed;
  for (const map_section& section : report.program_sections) {
    placed.push_back({&section, "program"});
  }
  for (const map_section& section : report.memory_sections) {
    placed.push_back({&section, "memory"});
  }
  return placed;
}

// These two reasons are decided from the map and its memory definition before the image is looked
// at. analyze_image therefore leaves such ranges out when it judges whether the image belongs to
// this build.
bool from_definition_or_bits(const image_range& range) {
  return range.reason == unmatched_reason::definition_block ||
         range.reason == unmatched_reason::bit_section;
}

const char* kind_name(attributed_symbol::kind what) {
  switch (what) {
    case attributed_symbol::kind::function:
      return "function";
    case attributed_symbol::kind::object:
      return "object";
    case attributed_symbol::kind::remainder:
      return "remainder";
  }
  // Reached only for a value outside the three listed kinds.
  return "unknown";
}

json symbol_json(const attributed_symbol& symbol,
                 const std::vector<std::string>& files) {
  const bool remainder = symbol.what == attributed_symbol::kind::remainder;
  return {{"name", symbol.name},
          {"aliases", symbol.aliases},
          {"kind", kind_name(symbol.what)},
          {"address", remainder ? json(nullptr) : json(symbol.address)},
          {"address_hex",
           remainder ? json(nullptr) : json(hex_text(symbol.address))},
          {"size", symbol.size},
          {"file", remainder ? json(nullptr) : json(files[symbol.file])}};
}

// match.ranges holds one entry per placed section in placed order, so position i names the same
// section in both vectors.
json image_audit(const analysis& result, const image_analysis& analyzed) {
  const elf_image& image = analyzed.image;
  const image_match& match = analyzed.attribution.match;
  const std::vector<placed_ref> placed = placed_sections(result.report);

  // image_size is filled only for size_differs, where it holds the image section's size. For any
  // other reason it is null.
  json unmatched = json::array();
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const image_range& range = match.ranges[i];
    if (range.matched) continue;
    const map_section& section = *placed[i].section;
    unmatched.push_back(
        {{"name", section.name},
         {"address", section.address},
         {"address_hex", hex_text(section.address)},
         {"size", section.size},
         {"list", placed[i].list},
         {"reason", unmatched_reason_name(range.reason)},
         {"image_size", range.reason == unmatched_reason::size_differs
                            ? json(range.image_size)
                            : json(nullptr)}});
  }
  // Image sections with a nonzero size that no placed section took.
  json not_placed = json::array();
  for (const std::size_t i : match.not_placed) {
    const image_section& section = image.sections[i];
    not_placed.push_back({{"name", section.name},
                          {"address", section.address},
                          {"address_hex", hex_address(section.address)},
                          {"size", section.size}});
  }
  // A negative program_entry means the load address fell in no program area, and it is written as
  // null.
  json copies = json::array();
  for (const load_copy& copy : match.load_copies) {
    const image_section& section = image.sections[copy.section];
    copies.push_back(
        {{"section", section.name},
         {"address", section.address},
         {"address_hex", hex_address(section.address)},
         {"load_address", section.load_address},
         {"load_address_hex", hex_address(section.load_address)},
         {"size", section.size},
         {"program_entry",
          copy.program_entry < 0 ? json(nullptr) : json(copy.program_entry)},
         {"counted", copy.counted}});
  }
  // The bytes the image copies at load time but the map places in no program section come on top
  // of rom_used. Example: rom_used 40000 and load_copy_bytes 1200 give program_used 41200.
  const std::uint32_t rom_used = result.report.rom_used;
  return {{"path", image.path},
          {"class", image.elf_class},
          {"byte_order", image.big_endian ? "big" : "little"},
          {"machine", image.machine},
          {"symbol_table", image.has_symbol_table},
          {"debug_info", image.has_debug_info},
          {"sized_symbols", image.symbols.size()},
          {"matched_sections", match.matched},
          {"unmatched_sections", std::move(unmatched)},
          {"sections_not_placed", std::move(not_placed)},
          {"load_copies", std::move(copies)},
          {"load_copy_bytes", match.load_copy_bytes},
          {"rom_used", rom_used},
          {"program_used", rom_used + match.load_copy_bytes}};
}

}  // namespace

// When read_elf_image fails, its own message is passed on. On success the match is moved into
// attribute_image, so analyzed.attribution.match holds it afterwards.
bool analyze_image(const analysis& result, const std::string& path,
                   image_analysis& analyzed, std::string& message) {
  const std::string& type = result.inputs.type;
  if (read_elf_image(path, image_markers(type), analyzed.image, message) !=
      image_read::ok) {
    return false;
  }
  image_match match = match_image(type, result.report, analyzed.image);
  std::size_t from_map = 0;
  for (const image_range& range : match.ranges) {
    if (!from_definition_or_bits(range)) ++from_map;
  }
  // If every placed section is a bit section or definition block, from_map is 0 and the image is
  // accepted even with no match. Example: 12 placed sections, 2 of them definition blocks, and 0
  // matched give "matches none of the 10 sections".
  if (from_map != 0 && match.matched == 0) {
    message = quoted(path) + " matches none of the " +
              std::to_string(from_map) + " sections placed from " +
              quoted(result.inputs.map_path) + " (the image of another build?)";
    return false;
  }
  analyzed.attribution =
      attribute_image(analyzed.image, result.report, std::move(match));
  return true;
}

namespace {

// What the symbol lists are replaced by until the text is written.
const char* const kSymbolsMarker = "\x01symbols:";

// The text of a JSON string as document_text writes it.
void append_string(const std::string& text, std::string& out) {
  // Printable ASCII without a quote or backslash is copied between quotes. Any other byte sends
  // the whole string through the json dump, which escapes control characters and replaces invalid
  // UTF-8.
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E || c == '"' || c == '\\') {
      out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
      return;
    }
  }
  out += '"';
  out += text;
  out += '"';
}

// The symbols of one section as document_text writes the array that
// symbol_json makes, its key at `indent`.
void append_symbols(const std::vector<attributed_symbol>& symbols,
                    const std::vector<std::string>& files, std::size_t indent,
                    std::string& out) {
  // Items are written at indent+2 and their fields at indent+4, and the closing bracket is written
  // at the key's indent. Example: with indent 6, "{" starts after 8 spaces and "name" after 10.
  if (symbols.empty()) {
    out += "[]";
    return;
  }
  const std::string item(indent + 2, ' ');
  const std::string field(indent + 4, ' ');
  out += "[\n";
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const attributed_symbol& symbol = symbols[i];
    const bool remainder = symbol.what == attributed_symbol::kind::remainder;
    out += item + "{\n" + field + "\"name\": ";
    append_string(symbol.name, out);
    out += ",\n" + field + "\"aliases\": ";
    // An alias array gets one alias per line, two spaces deeper than the field; an empty one is
    // written inline as [].
    if (symbol.aliases.empty()) {
      out += "[]";
    } else {
      out += "[\n";
      for (std::size_t a = 0; a < symbol.aliases.size(); ++a) {
        out += field + "  ";
        append_string(symbol.aliases[a], out);
        out += a + 1 < symbol.aliases.size() ? ",\n" : "\n";
      }
      out += field + "]";
    }
    out += ",\n" + field + "\"kind\": \"" + kind_name(symbol.what) + "\",\n";
    out += field + "\"address\": ";
    // The address is decimal and address_hex is hex text, as symbol_json gives them.
    out += remainder ? "null" : std::to_string(symbol.address);
    out += ",\n" + field + "\"address_hex\": ";
    out += remainder ? "null" : "\"" + hex_text(symbol.address) + "\"";
    out += ",\n" + field + "\"size\": " + std::to_string(symbol.size) + ",\n";
    out += field + "\"file\": ";
    if (remainder) {
      out += "null";
    } else {
      append_string(files[symbol.file], out);
    }
    // A comma follows every item but the last.
    out += "\n" + item + (i + 1 < symbols.size() ? "},\n" : "}\n");
  }
  out += std::string(indent, ' ') + "]";
}

// When symbol_markers is true, each matched section's symbol array is replaced by a marker string
// that holds its position. Only image_document_text sets this. Document sections are indexed like
// the ranges, so the document must list its sections in placed order.
void add_fields(const analysis& result, const image_analysis& analyzed,
                bool symbol_markers, json& document) {
  const image_attribution& attribution = analyzed.attribution;
  const std::vector<std::string>& files = attribution.files;
  document["inputs"]["elf"] = analyzed.image.path;
  json& sections = document["sections"];
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const image_range& range = attribution.match.ranges[i];
    json& entry = sections[i];
    if (!range.matched) {
      entry["image_section"] = nullptr;
      entry["symbols"] = nullptr;
      entry["files"] = nullptr;
      continue;
    }
    // A range can be matched without lying in an image section: a Zild stack that no single
    // section holds. Its image_section is then null.
    entry["image_section"] =
        range.in_section ? json(analyzed.image.sections[range.section].name)
                         : json(nullptr);
    if (symbol_markers) {
      // Example: the section at position 3 gets "\x01symbols:3".
      entry["symbols"] = kSymbolsMarker + std::to_string(i);
    } else {
      json symbols = json::array();
      for (const attributed_symbol& symbol : attribution.sections[i].symbols) {
        symbols.push_back(symbol_json(symbol, files));
      }
      entry["symbols"] = std::move(symbols);
    }
    json file_list = json::array();
    for (const attributed_file& file : attribution.sections[i].files) {
      file_list.push_back({{"file", files[file.file]}, {"size", file.size}});
    }
    entry["files"] = std::move(file_list);
  }
  document["audit"]["image"] = image_audit(result, analyzed);
}

}  // namespace

void add_image_fields(const analysis& result, const image_analysis& analyzed,
                      json& document) {
  // Full JSON arrays, one value per symbol.
  add_fields(result, analyzed, false, document);
}

// The document is taken by value, so the markers never reach the caller's copy.
std::string image_document_text(const analysis& result,
                                const image_analysis& analyzed, json document) {
  add_fields(result, analyzed, true, document);
  const std::string text = document_text(document);
  // Each marker is written as "\u0001symbols:N", alone after its key.
  const std::string marker = "\"\\u0001symbols:";
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  for (std::size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, done)) {
    const std::size_t line = text.rfind('\n', at) + 1;
    const std::size_t indent = text.find_first_not_of(' ', line) - line;
    const std::size_t number = at + marker.size();
    const std::size_t close = text.find('"', number);
    const std::size_t section = std::stoul(text.substr(number, close - number));
    out.append(text, done, at - done);
    append_symbols(analyzed.attribution.sections[section].symbols,
                   analyzed.attribution.files, indent, out);
    // Resuming after the closing quote keeps the comma or newline that follows the value.
    done = close + 1;
  }
  // Everything after the last marker, or the whole text if there was none.
  out.append(text, done, std::string::npos);
  return out;
}

namespace {

// Writes the four section columns, each followed by a comma, before the row's own fields.
void section_columns(const placed_ref& placed, std::ostream& out) {
  csv_field(out, placed.section->name);
  out << ',' << hex_text(placed.section->address) << ',' << placed.list << ','
      << placed.section->area_index << ',';
}

}  // namespace

void write_symbol_csv(const analysis& result, const image_analysis& analyzed,
                      std::ostream& out) {
  const image_attribution& attribution = analyzed.attribution;
  out << "section,section_address_hex,list,area_index,symbol,kind,address,"
         "address_hex,size,file,aliases\n";
  const std::vector<placed_ref> placed = placed_sections(result.report);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (const attributed_symbol& symbol : attribution.sections[i].symbols) {
      section_columns(placed[i], out);
      csv_field(out, symbol.name);
      out << ',' << kind_name(symbol.what) << ',';
      // For a remainder, address and address_hex are left empty.
      if (symbol.what != attributed_symbol::kind::remainder) {
        out << symbol.address << ',' << hex_text(symbol.address);
      } else {
        out << ',';
      }
      out << ',' << symbol.size << ',';
      // A remainder's file column stays empty.
      if (symbol.what != attributed_symbol::kind::remainder) {
        csv_field(out, attribution.files[symbol.file]);
      }
      out << ',';
      std::string aliases;
      // All aliases go in one field, separated by single spaces. Example: aliases a and b give "a
      // b".
      for (const std::string& alias : symbol.aliases) {
        aliases += (aliases.empty() ? "" : " ") + alias;
      }
      csv_field(out, aliases);
      out << '\n';
    }
  }
}

void write_file_csv(const analysis& result, const image_analysis& analyzed,
                    std::ostream& out) {
  const image_attribution& attribution = analyzed.attribution;
  out << "section,section_address_hex,list,area_index,file,size\n";
  const std::vector<placed_ref> placed = placed_sections(result.report);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    // One row per attributed file of each section, under the same four section columns as the
    // symbol CSV.
    for (const attributed_file& file : attribution.sections[i].files) {
      section_columns(placed[i], out);
      csv_field(out, attribution.files[file.file]);
      out << ',' << file.size << '\n';
    }
  }
}

}  // namespace morvek
