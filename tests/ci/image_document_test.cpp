/*
 * Checks that image_document_text writes the same bytes as building the export document, adding
 * the image fields with add_image_fields, and writing the result with document_text.
 */
#include "ci/image_document.h"

#include <gtest/gtest.h>

#include "ci/export_document.h"

namespace morvek {
namespace {

// Makes a symbol in section 1, the .rodata image section set up in the test.
image_symbol object(const char* name, std::uint64_t address,
                    std::uint64_t size) {
  image_symbol s;
  s.name = name;
  s.address = address;
  s.size = size;
  s.section = 1;
  return s;
}

// The document written without a JSON value per symbol is the document.
TEST(ImageDocumentText, IsTheDocumentByteForByte) {
  analysis result;
  result.inputs = {"Orbo_mem32_unlimited", "a.memdef", "a.map", ""};
  memory_report& report = result.report;
  report.definition.program_list.push_back({0x1000, 0x1000});
  map_section rodata;
  rodata.name = "rodata";
  rodata.address = 0x1000;
  rodata.size = 0x40;
  rodata.area_index = 0;
  report.program_sections.insert_by_address(rodata);
  // A second map section at 0x1800, reusing the first one's other fields, has no image section at
  // its address.
  rodata.name = "missing";
  rodata.address = 0x1800;
  report.program_sections.insert_by_address(rodata);
  report.program_sections.arrange();
  compute_figures(report);
  result.has_sections = true;

  image_analysis image;
  image.image.path = "a.elf";
  image.image.has_symbol_table = true;
  image_section section;
  section.index = 1;
  section.name = ".rodata";
  section.address = 0x1000;
  section.size = 0x40;
  section.load_address = 0x1000;
  section.has_contents = true;
  image.image.sections.push_back(section);
  // The symbol names carry quotes, a tab, valid UTF-8 and an invalid byte, so both writers must
  // escape strings alike. Three of the symbols share address 0x1000.
  image.image.symbols = {
      object("plain", 0x1000, 8), object("alias \"quoted\"", 0x1000, 8),
      object("tab\there", 0x1000, 8), object("caf\xc3\xa9", 0x1010, 4),
      object("bad\xff utf-8", 0x1020, 4)};
  image.image.symbol_files = {"t\\ables.c"};
  // Only the fourth symbol gets a source file: index 0 of symbol_files, a name that holds a
  // backslash.
  image.image.symbols[3].file = 0;
  image.attribution =
      attribute_image(image.image, report,
                      match_image(result.inputs.type, report, image.image));

  nlohmann::ordered_json document = export_document(result);
  add_image_fields(result, image, document);
  EXPECT_EQ(image_document_text(result, image, export_document(result)),
            document_text(document));
}

}  // namespace
}  // namespace morvek
