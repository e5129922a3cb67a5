#include "ci/image_document.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "ci/export_document.h"

namespace morvek {

using json = nlohmann::ordered_json;

namespace {

std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Image addresses may pass 32 bits: at least eight digits.
std::string hex_address(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%08" PRIX64, value);
  return text;
}

struct placed_ref {
  const map_section* section;
  const char* list;
};

// The placed sections in report order, as the document lists them.
std::vector<placed_ref> placed_sections(const memory_report& report) {
  std::vector<placed_ref> placed;
  for (const map_section& section : report.program_sections) {
    placed.push_back({&section, "program"});
  }
  for (const map_section& section : report.memory_sections) {
    placed.push_back({&section, "memory"});
  }
  return placed;
}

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

json image_audit(const analysis& result, const image_analysis& analyzed) {
  const elf_image& image = analyzed.image;
  const image_match& match = analyzed.attribution.match;
  const std::vector<placed_ref> placed = placed_sections(result.report);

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
  json not_placed = json::array();
  for (const std::size_t i : match.not_placed) {
    const image_section& section = image.sections[i];
    not_placed.push_back({{"name", section.name},
                          {"address", section.address},
                          {"address_hex", hex_address(section.address)},
                          {"size", section.size}});
  }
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

void add_image_fields(const analysis& result, const image_analysis& analyzed,
                      json& document) {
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
    entry["image_section"] =
        range.in_section ? json(analyzed.image.sections[range.section].name)
                         : json(nullptr);
    json symbols = json::array();
    for (const attributed_symbol& symbol : attribution.sections[i].symbols) {
      symbols.push_back(symbol_json(symbol, files));
    }
    entry["symbols"] = std::move(symbols);
    json file_list = json::array();
    for (const attributed_file& file : attribution.sections[i].files) {
      file_list.push_back({{"file", files[file.file]}, {"size", file.size}});
    }
    entry["files"] = std::move(file_list);
  }
  document["audit"]["image"] = image_audit(result, analyzed);
}

namespace {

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
      if (symbol.what != attributed_symbol::kind::remainder) {
        out << symbol.address << ',' << hex_text(symbol.address);
      } else {
        out << ',';
      }
      out << ',' << symbol.size << ',';
      if (symbol.what != attributed_symbol::kind::remainder) {
        csv_field(out, attribution.files[symbol.file]);
      }
      out << ',';
      std::string aliases;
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
    for (const attributed_file& file : attribution.sections[i].files) {
      section_columns(placed[i], out);
      csv_field(out, attribution.files[file.file]);
      out << ',' << file.size << '\n';
    }
  }
}

}  // namespace morvek
