// The pictures of morvek-ci on each input as an export document: a document
// that compare and check take must also give a page, an SVG map and the
// page of its change against itself, in which no text of the document is
// markup: the pages hold their own two script elements and nothing loads.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ci/comparison.h"
#include "ci/html_report.h"
#include "ci/memory_picture.h"
#include "ci/snapshot.h"
#include "ci/svg_map.h"
#include "fuzz_support.h"

using morvek_fuzz::check;

namespace {

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

void check_page(const std::string& page) {
  check(count(page, "<script") == 2, "a page holds another script element");
  check(count(page, "</script>") == 2, "a page ends a script element early");
  // Text from the input has its quotes and angle brackets escaped, so an
  // attribute or an element that loads can only be the page's own: none.
  for (const char* loading : {"src=\"", "<img", "<link", "<iframe", "<object",
                              "<embed", "<base", "@import"}) {
    check(count(page, loading) == 0, "a page loads something");
  }
  check(page.size() < (std::size_t{64} << 20), "a page is too large");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string& path = morvek_fuzz::write_input(data, size);
  morvek::build_snapshot build;
  nlohmann::json document;
  std::string message;
  if (!morvek::read_snapshot(path, build, message, &document)) return 0;
  morvek::memory_picture picture;
  if (!morvek::read_memory_picture(document, picture, message)) {
    check(message.find('\n') == std::string::npos,
          "the message is not one line");
    return 0;
  }

  morvek::page_options options;
  options.generator = "fuzz";
  std::ostringstream page;
  morvek::write_build_page(document, picture, options, page);
  check_page(page.str());

  std::ostringstream svg;
  morvek::map_options map;
  map.standalone = true;
  morvek::write_memory_map(picture, map, svg);
  check(count(svg.str(), "<svg") == 1, "the map holds another svg element");

  const morvek::build_comparison comparison =
      morvek::compare_builds(build, build);
  const morvek::build_pair builds{document, picture, document, picture,
                                  comparison};
  std::ostringstream change;
  morvek::write_change_page(builds, options, change);
  check_page(change.str());
  return 0;
}
