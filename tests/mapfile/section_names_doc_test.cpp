#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mapfile/c_map_file_elxr.h"
#include "mapfile/c_map_file_elxr_quil.h"
#include "mapfile/c_map_file_elxr_zild.h"

namespace morvek {
namespace {

// The names that docs/memory-definition.md lists for `type`: the code spans
// of the line after "<!-- section names: TYPE -->".
std::vector<std::string> names_in_guide(const std::string& type) {
  std::ifstream guide(MORVEK_SOURCE_DIR "/docs/memory-definition.md");
  const std::string marker = "<!-- section names: " + type + " -->";
  std::string line;
  while (std::getline(guide, line) && line != marker) {
  }
  std::vector<std::string> names;
  if (!std::getline(guide, line)) return names;
  std::istringstream spans(line);
  std::string span;
  // Text between backticks alternates with the blanks between the spans.
  for (bool inside = false; std::getline(spans, span, '`'); inside = !inside) {
    if (inside) names.push_back(span);
  }
  return names;
}

// The guide's lists are the readers' own, in the readers' order, so a user
// who writes a definition from the guide sees what the reader takes.
TEST(SectionNamesInGuide, AreTheReadersLists) {
  const c_map_file_elxr orbo("");
  const c_map_file_elxr_quil quil("");
  const c_map_file_elxr_zild zild("");
  const struct {
    std::string type;
    const c_map_file_elxr& reader;
  } cases[] = {{"Orbo", orbo}, {"Quil", quil}, {"Zild", zild}};
  for (const auto& c : cases) {
    EXPECT_EQ(names_in_guide(c.type), c.reader.section_names()) << c.type;
  }
}

}  // namespace
}  // namespace morvek
