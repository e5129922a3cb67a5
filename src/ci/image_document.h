#ifndef MORVEK_CI_IMAGE_DOCUMENT_H
#define MORVEK_CI_IMAGE_DOCUMENT_H

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "ci/analysis.h"
#include "ci/elf_image.h"
#include "ci/symbol_attribution.h"

namespace morvek {

// The linked image of an analysis and what its bytes are attributed to.
struct image_analysis {
  elf_image image;
  image_attribution attribution;
};

// Reads the ELF image at `path` and attributes the bytes of the placed
// sections of `result` to its symbols and source files. False with a
// one-line `message` when the image cannot be read or is no ELF image, or
// when it matches none of the sections placed from the map (the image of
// another build).
bool analyze_image(const analysis& result, const std::string& path,
                   image_analysis& image, std::string& message);

// Adds the image's fields to the export document of the same analysis:
// inputs.elf, per section image_section, symbols and files, and audit.image
// (README: "morvek-ci export --elf").
void add_image_fields(const analysis& result, const image_analysis& image,
                      nlohmann::ordered_json& document);

// document_text of the export document with the image's fields added, the
// same text byte for byte, written without a JSON value per symbol: an
// image of 200,000 symbols is written in a fraction of the time and memory.
std::string image_document_text(const analysis& result,
                                const image_analysis& image,
                                nlohmann::ordered_json document);

// The symbols of every matched section as CSV, one row each, with a header.
void write_symbol_csv(const analysis& result, const image_analysis& image,
                      std::ostream& out);

// The source files of every matched section as CSV, one row each.
void write_file_csv(const analysis& result, const image_analysis& image,
                    std::ostream& out);

}  // namespace morvek

#endif
