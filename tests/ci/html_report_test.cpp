/*
 * Tests the HTML build and change pages that write_build_page and write_change_page make from the
 * fixture document. Helpers pull the <data> figures out of a page with a regex, resolve a dotted
 * figure path in the JSON document, count substrings, and render a build page with a chosen row
 * limit. The tests check that every shown figure rounds the document's value and that the page
 * loads nothing from outside. They also check that inputs are escaped, that long tables are cut,
 * that symbols and files are drawn when present, and that the change page orders the changes and
 * shows the budget.
 */
#include "ci/html_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "ci/budget_parser.h"
#include "ci/snapshot.h"
#include "picture_fixture.h"

namespace morvek {
namespace {

using json = nlohmann::json;

// One <data> element of a page: path is its data-figure attribute, value its value attribute (the
// figure's JSON text), and text what the reader sees.
struct shown_figure {
  std::string path;
  std::string value;
  std::string text;
};

std::vector<shown_figure> figures_of(const std::string& page) {
  const std::regex re(
      "<data value=\"([^\"]*)\" data-figure=\"([^\"]*)\">([^<]*)</data>");
  std::vector<shown_figure> figures;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), re);
       it != std::sregex_iterator(); ++it) {
    // The regex captures value, path and text in that order, so they are reordered here to match
    // the struct. An element with any other attribute order or markup inside its text is not
    // matched.
    figures.push_back({(*it)[2], (*it)[1], (*it)[3]});
  }
  return figures;
}

// The value at "a.b.0.c" in `document`.
const json& at(const json& document, const std::string& path) {
  // Turns 'segments.1.percent' into the pointer '/segments/1/percent'. json::at throws when the
  // path is absent, which fails the test.
  std::string pointer = "/" + path;
  for (char& c : pointer) {
    if (c == '.') c = '/';
  }
  return document.at(json::json_pointer(pointer));
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search restarts one past each hit, so overlapping hits count: "aa" in "aaa" gives 2.
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

std::string build_page(const json& document, std::size_t max_rows = 100) {
  memory_picture picture;
  std::string message;
  // A failed read is reported, but a page is still written from whatever the picture holds.
  EXPECT_TRUE(read_memory_picture(document, picture, message)) << message;
  page_options options;
  options.generator = "morvek-ci test";
  options.max_rows = max_rows;
  std::ostringstream out;
  write_build_page(document, picture, options, out);
  return out.str();
}

TEST(BuildPage, EveryFigureIsTheDocumentsValueRoundedAsShown) {
  const json document = morvek_test::picture_document();
  const std::string page = build_page(document);
  const std::vector<shown_figure> figures = figures_of(page);
  // This floor keeps the loop below from passing on a page that shows almost no figures.
  ASSERT_GE(figures.size(), 30u);
  for (const shown_figure& f : figures) {
    SCOPED_TRACE(f.path);
    const json& expected = at(document, f.path);
    // The value attribute must be the document's own JSON text, unrounded.
    EXPECT_EQ(f.value, expected.dump());
    if (expected.is_null()) {
      EXPECT_EQ(f.text, "-");
      continue;
    }
    const double number = expected.get<double>();
    // The rounding allowed follows the digits shown after the point. For "12.34%" the point is at
    // 2 and the first non-digit after it is at 5, so 5 - 2 - 1 = 2 decimals and a tolerance of
    // 0.005. For "1920" there are 0 decimals and the tolerance is 0.5.
    const std::size_t point = f.text.find('.');
    const int decimals = point == std::string::npos
                             ? 0
                             : static_cast<int>(f.text.find_first_not_of(
                                                    "0123456789", point + 1) -
                                                point - 1);
    // std::stod reads the leading number and ignores any trailing text such as a '%'.
    EXPECT_NEAR(std::stod(f.text), number, 0.5 * std::pow(10, -decimals));
  }
  // These figures must appear at least once, whatever else the page chooses to show.
  for (const char* path :
       {"ram.used", "ram.percent", "rom.free", "segments.1.percent",
        "searches.1.share", "accounted.bytes", "audit.unmatched.bytes",
        "sections.4.size"}) {
    EXPECT_GE(count(page, std::string("data-figure=\"") + path + "\""), 1u)
        << path;
  }
}

TEST(BuildPage, LoadsNothingAndShowsInputsAsText) {
  const json document = morvek_test::picture_document();
  const std::string page = build_page(document);
  EXPECT_NE(page.find("<meta http-equiv=\"Content-Security-Policy\" "
                      "content=\"default-src 'none';"),
            std::string::npos);
  // Our style sheet, our JSON block and our script; nothing else.
  EXPECT_EQ(count(page, "<script"), 2u);
  EXPECT_EQ(count(page, "<style"), 1u);
  // No element pulls in an outside resource: there is no src attribute, no http link, and no CSS
  // url or @import.
  EXPECT_EQ(count(page, " src="), 0u);
  EXPECT_EQ(count(page, "href=\"http"), 0u);
  EXPECT_EQ(count(page, "url(http"), 0u);
  EXPECT_EQ(count(page, "@import"), 0u);
  // The markup in a section name and in a path is text.
  EXPECT_EQ(count(page, "</script><b>"), 0u);
  // Markup in the fixture's names has to appear only as escaped text, and at least three times.
  EXPECT_GE(count(page, "&lt;/script&gt;&lt;b&gt;&amp;"), 3u);  // map, table
  EXPECT_EQ(count(page, "</title><i>"), 0u);
  // The JSON block reads back as the document without its long lists.
  const std::size_t start = page.find("id=\"morvek-figures\">") + 20;
  const json block =
      json::parse(page.substr(start, page.find("</script>", start) - start));
  json expected = document;
  // The embedded block leaves out the per-section lists, claims, ambiguities and the audit's
  // dropped sections; everything else must equal the document.
  for (const char* key : {"sections", "claims", "ambiguities"}) {
    expected.erase(key);
  }
  expected["audit"].erase("dropped_sections");
  EXPECT_EQ(block, expected);
  // The audit's findings come first.
  EXPECT_LT(page.find("id=\"findings\""), page.find("id=\"usage\""));
  // The audit states the count and size of the sections outside every PROGRAM region as a
  // sentence.
  EXPECT_NE(page.find("1 section (64 bytes) lie outside every PROGRAM"),
            std::string::npos);
}

// A document's figures can be anything: a search far larger than the ROM
// (or than any drawing) still makes a page, its label cut to the bar.
TEST(BuildPage, DrawsFiguresBeyondAnyScale) {
  // A total of 1e59 or 1e300 is far beyond any bar width, and -1e300 lies below zero; the page
  // must still reach its closing tag.
  for (const double bytes : {1e59, 1e300, -1e300}) {
    json document = morvek_test::picture_document();
    document["searches"][0]["total"] = bytes;
    const std::string page = build_page(document);
    EXPECT_NE(page.find("</html>"), std::string::npos) << bytes;
  }
}

TEST(BuildPage, ListsTheLargestSectionsAndCountsTheRest) {
  json document = morvek_test::picture_document();
  // The fixture's 5 sections plus 150 one-byte copies make 155. The 20 largest are listed, and the
  // 135 left, all one-byte copies, add up to 135 bytes.
  for (int i = 0; i < 150; ++i) {
    json section = document["sections"][0];
    section["name"] = "extra" + std::to_string(i);
    section["size"] = 1;
    document["sections"].push_back(section);
  }
  const std::string page = build_page(document, 20);
  const std::size_t table = page.find("id=\"section-table\"");
  const std::string rows =
      page.substr(table, page.find("</table>", table) - table);
  EXPECT_EQ(count(rows, "<tr>"), 21u);  // the head and 20 rows
  EXPECT_NE(page.find("135 more sections, 135 bytes together, not listed."),
            std::string::npos);
}

TEST(BuildPage, DrawsTheImagesSymbolsAndFilesWhereTheDocumentHasThem) {
  json document = morvek_test::picture_document();
  // When no section has symbols, the page has no symbol table at all.
  EXPECT_EQ(build_page(document).find("symbol-table"), std::string::npos);
  // The second symbol's name holds markup, so its tile must show it escaped.
  document["sections"][0]["symbols"] = json::parse(
      R"json([{"name": "main_loop", "size": 1536, "file": "main.c"},
              {"name": "<isr>", "size": 512, "file": "isr.c"}])json");
  document["sections"][0]["files"] = json::parse(
      R"json([{"file": "main.c", "size": 1536}, {"file": "isr.c",
               "size": 512}])json");
  document["sections"][2]["files"] =
      json::parse(R"json([{"file": "main.c", "size": 384}])json");
  const std::string page = build_page(document);
  const std::size_t treemap = page.find("class=\"mv treemap\"");
  ASSERT_NE(treemap, std::string::npos);
  const std::string tiles =
      page.substr(treemap, page.find("</svg>", treemap) - treemap);
  // The section's tile holds a tile per symbol, its name escaped.
  EXPECT_NE(tiles.find("main_loop\n1536 bytes\nin .text"), std::string::npos);
  EXPECT_NE(tiles.find("&lt;isr&gt;"), std::string::npos);
  EXPECT_NE(page.find("id=\"symbol-table\""), std::string::npos);
  // Files are summed over the sections.
  const std::size_t files = page.find("id=\"file-table\"");
  ASSERT_NE(files, std::string::npos);
  // main.c has 1536 bytes in section 0 and 384 in section 2, so its row shows 1536 + 384 = 1920.
  EXPECT_NE(page.find("<code>main.c</code></td><td class=\"n\" "
                      "data-v=\"1920\">1920</td>",
                      files),
            std::string::npos);
}

TEST(ChangePage, MarksTheChangesAndShowsTheComparisonAndBudget) {
  const json base = morvek_test::picture_document();
  json now = base;
  // The first .text grows from 0x800 to 0x900, a change of +256.
  now["sections"][0]["size"] = 0x900;    // .text grows
  // Erasing index 2 shifts the later sections down. The renamed section then shows 'flags' as
  // removed and 'fresh' as added.
  now["sections"].erase(2);              // .text of seg 1
  now["sections"][3]["name"] = "fresh";  // flags -> fresh
  now["rom"]["used"] = 0x900 + 0x100;
  memory_picture base_picture, new_picture;
  build_snapshot base_snapshot, new_snapshot;
  std::string message;
  ASSERT_TRUE(read_memory_picture(base, base_picture, message));
  ASSERT_TRUE(read_memory_picture(now, new_picture, message));
  ASSERT_TRUE(snapshot_from_document(base, base_snapshot, message));
  ASSERT_TRUE(snapshot_from_document(now, new_snapshot, message)) << message;
  const build_comparison comparison =
      compare_builds(base_snapshot, new_snapshot);
  // The pair is ordered as the base document, the base picture, the new document, the new picture,
  // and the comparison.
  const build_pair builds{base, base_picture, now, new_picture, comparison};

  // Sections follow the new build's order, each marked against the base. Removed ones are listed
  // apart with the area they were in.
  const map_changes changes = changes_for_map(builds);
  ASSERT_EQ(changes.sections.size(), 4u);
  EXPECT_EQ(changes.sections[0].kind, change_kind::grown);
  EXPECT_EQ(changes.sections[0].before, 0x800);
  EXPECT_EQ(changes.sections[1].kind, change_kind::unchanged);
  EXPECT_EQ(changes.sections[3].kind, change_kind::added);
  ASSERT_EQ(changes.removed.size(), 2u);
  EXPECT_EQ(changes.removed[0].name, ".text");
  EXPECT_EQ(changes.removed[0].area_index, 1u);
  EXPECT_EQ(changes.removed[1].name, "flags");

  std::vector<budget_rule> rules;
  budget_error error;
  // A single rule allows no ROM growth. ROM shrinks by 128 here, so the page reports 0 of 1 rules
  // broken.
  ASSERT_TRUE(parse_budget("ROM growth 0\n", rules, error));
  budget_outcome budget{"budget.txt",
                        check_budget(rules, &base_snapshot, new_snapshot)};
  page_options options;
  options.budget = &budget;
  std::ostringstream out;
  write_change_page(builds, options, out);
  const std::string page = out.str();
  EXPECT_NE(page.find("<data value=\"-128.0\" "
                      "data-figure=\"compare:rom.delta\">-128</data>"),
            std::string::npos);
  // Largest change first: the removed .text, then the grown one.
  EXPECT_NE(page.find("data-figure=\"compare:sections.0.delta\">-384</data>"),
            std::string::npos);
  EXPECT_NE(page.find("data-figure=\"compare:sections.1.delta\">+256</data>"),
            std::string::npos);
  EXPECT_NE(page.find("Budget: 0 of 1 rules broken"), std::string::npos);
  EXPECT_NE(page.find("class=\"sec grown\""), std::string::npos);
  EXPECT_NE(page.find("class=\"sec removed\""), std::string::npos);
}

}  // namespace
}  // namespace morvek
