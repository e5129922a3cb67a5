/*
 * Turns an export document (JSON) into a build_snapshot for compare and check. read_snapshot
 * resets the snapshot, reads and parses the file through read_document, then hands the tree to
 * snapshot_from_document. That function checks the schema and walks inputs, status, ram, rom,
 * segments, searches and sections, then leaves inputs.memory_definition and the audit to
 * read_audit. Each field is read through one field_reader built on the caller's message, so every
 * step shares a single record of failure, and each loop stops as soon as the reader is no longer
 * ok.
 */
#include "ci/snapshot.h"

#include "ci/attribution_snapshot.h"
#include "ci/document_fields.h"
#include "ci/export_document.h"
#include "ci/text_file.h"
#include "common/char_class.h"

namespace morvek {

using json = nlohmann::json;

// Drops trailing characters that is_space accepts, so a printed "main " and a budget's "main" give
// the same name; an all-blank text becomes empty.
std::string_view search_name(std::string_view text) {
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

namespace {

// The final true on percent lets it be null, which the usage_figures comment says reads as not a
// number; total and used must be numbers.
usage_figures usage(field_reader& reader, const json& object,
                    const std::string& where) {
  usage_figures figures;
  figures.total = reader.number(object, "total", where);
  figures.used = reader.number(object, "used", where);
  figures.percent = reader.number(object, "percent", where, true);
  return figures;
}

}  // namespace

bool snapshot_from_document(const json& document, build_snapshot& snapshot,
                            std::string& message) {
  // Cleared before the reader is built on it, so a message left from an earlier call cannot make
  // this one look failed.
  message.clear();
  if (!document.is_object()) {
    message = "not an export document (no JSON object)";
    return false;
  }
  const auto schema = document.find("schema");
  // The schema must be a JSON integer equal to kExportSchema; 1.0 is a float in nlohmann::json and
  // is refused, like a missing key.
  if (schema == document.end() || !schema->is_number_integer() ||
      schema->get<std::int64_t>() != kExportSchema) {
    message =
        "not an export document of schema " + std::to_string(kExportSchema);
    return false;
  }

  field_reader reader(message);
  if (const json* inputs = reader.object(document, "inputs", "")) {
    snapshot.type = reader.text(*inputs, "type", "inputs");
    snapshot.map = reader.text(*inputs, "map", "inputs");
    const auto elf = inputs->find("elf");
    // An elf input that is null or missing means no image, and then the section parts further down
    // are not read at all.
    snapshot.has_image = elf != inputs->end() && elf->is_string();
  }
  const std::string status = reader.text(document, "status", "");
  // Only checked while no earlier field has failed, so the message keeps naming the first problem.
  if (reader.ok() && status != "ok" && status != "no_sections") {
    message = "'status' is neither ok nor no_sections";
  }
  // Any status other than "ok" leaves has_sections false, "no_sections" included.
  snapshot.has_sections = status == "ok";
  if (const json* ram = reader.object(document, "ram", "")) {
    snapshot.ram = usage(reader, *ram, "ram");
  }
  if (const json* rom = reader.object(document, "rom", "")) {
    snapshot.rom = usage(reader, *rom, "rom");
  }
  if (const json* segments = reader.array(document, "segments", "")) {
    // The loop stops at the first failing entry, so the entries pushed so far stay in the
    // snapshot.
    for (std::size_t i = 0; i < segments->size() && reader.ok(); ++i) {
      snapshot.segments.push_back(
          usage(reader, (*segments)[i], indexed("segments", i)));
    }
  }
  if (const json* searches = reader.array(document, "searches", "")) {
    for (std::size_t i = 0; i < searches->size() && reader.ok(); ++i) {
      const json& entry = (*searches)[i];
      const std::string where = indexed("searches", i);
      search_figures search;
      search.text = reader.text(entry, "text", where);
      search.total = reader.number(entry, "total", where);
      search.share = reader.number(entry, "share", where, true);
      snapshot.searches.push_back(std::move(search));
    }
  }
  if (const json* sections = reader.array(document, "sections", "")) {
    for (std::size_t i = 0; i < sections->size() && reader.ok(); ++i) {
      const json& entry = (*sections)[i];
      const std::string where = indexed("sections", i);
      section_figures section;
      section.name = reader.text(entry, "name", where);
      section.list = reader.text(entry, "list", where);
      if (reader.ok() && section.list != "program" &&
          section.list != "memory") {
        message = "'" + where + ".list' is neither program nor memory";
      }
      section.area_index = reader.integer(entry, "area_index", where);
      section.size = reader.number(entry, "size", where);
      // Only a bit_flag of exactly 1 marks the size as bits; 0 or any other number means bytes.
      section.bits = reader.number(entry, "bit_flag", where) == 1;
      if (reader.ok() && snapshot.has_image) {
        // Only called while the reader is still ok and the export was made with an image.
        read_section_parts(entry, where, section, message);
      }
      snapshot.sections.push_back(std::move(section));
    }
  }
  read_audit(reader, document, snapshot.audit);
  return reader.ok();
}

bool read_document(const std::string& path, json& document,
                   std::string& message) {
  std::string text;
  if (!read_text_file(path, text)) {
    message = "cannot read '" + path + "'";
    return false;
  }
  // Passing false turns off exceptions: invalid JSON yields a discarded value instead of a throw.
  document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    message = "'" + path + "' is no JSON document";
    return false;
  }
  return true;
}

bool read_snapshot(const std::string& path, build_snapshot& snapshot,
                   std::string& message, json* document) {
  // Reset first so that nothing from an earlier read survives a failure. The path is set before
  // reading, so even a failed snapshot names its file.
  snapshot = build_snapshot();
  snapshot.document = path;
  json parsed;
  if (!read_document(path, parsed, message)) return false;
  if (!snapshot_from_document(parsed, snapshot, message)) {
    // The path goes in front of the field message, as in "'a.json': …", so the message still names
    // the file.
    message = "'" + path + "': " + message;
    return false;
  }
  // The caller's document is only replaced on success; on any failure it is left as it was.
  if (document != nullptr) *document = std::move(parsed);
  return true;
}

}  // namespace morvek
