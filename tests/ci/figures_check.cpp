// Checks an export document against the text Morvek printed for the same
// inputs (after its version banner): a report rebuilt from the document's
// figures must print exactly that text, and every derived figure of the
// document must be the exact value the printer rounds.
//
//   morvek_ci_figures_check MORVEK_STDOUT DOCUMENT
//
// Prints what differs and exits 1; exits 0 when everything matches. The
// rebuilt report writes Morvek.amb as Morvek does, for the caller to compare.

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "report/memory_report.h"
#include "report/amb_file.h"
#include "report/report_printer.h"
#include "eep/eep_report.h"

using json = nlohmann::json;
using namespace morvek;

namespace {

// Failure count; main returns 1 when it is nonzero.
int failures = 0;

void fail(const std::string& what) {
  std::cout << "figures_check: " << what << "\n";
  ++failures;
}

// Binary mode keeps line endings as Morvek wrote them, so the printed text is compared byte for
// byte.
bool read_text(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  text = content.str();
  return true;
}

// Throws json::exception when the value is missing or not a number; main catches this as a missing
// figure.
std::uint32_t u32(const json& value) { return value.get<std::uint32_t>(); }

// A figure the document gives as a number, or as null where the value is
// infinite or not a number.
void expect_figure(const json& value, double expected,
                   const std::string& name) {
  // An infinite or NaN expectation requires null in the document, because JSON has no such
  // numbers.
  if (!std::isfinite(expected)) {
    if (!value.is_null()) fail(name + " should be null");
    return;
  }
  // Exact equality with no tolerance: the document must hold the same double the printer rounds.
  if (!value.is_number() || value.get<double>() != expected) {
    std::ostringstream text;
    // 17 significant digits show a double precisely enough that two values that differ also print
    // differently.
    text.precision(17);
    text << name << " is " << value.dump() << ", expected " << expected;
    fail(text.str());
  }
}

// Copies only the document's raw inputs into the report: definition lists, byte and bit counts,
// search terms and totals, and ambiguities; check_derived then recomputes the derived figures from
// them.
void rebuild_report(const json& document, memory_report& report) {
  for (const json& entry : document["memory_definition"]["program"]) {
    report.definition.program_list.push_back(
        {u32(entry["start"]), u32(entry["length"])});
  }
  for (const json& entry : document["memory_definition"]["memory"]) {
    report.definition.memory_list.push_back(
        {u32(entry["start"]), u32(entry["length"])});
  }
  const json& ram = document["ram"];
  report.ram_total = u32(ram["total"]);
  // RAM use is stored as separate byte and bit counts, as the report keeps it; ram_used() combines
  // them.
  report.ram_bytes = u32(ram["used_bytes"]);
  report.ram_bits = u32(ram["used_bits"]);
  const json& rom = document["rom"];
  report.rom_total = u32(rom["total"]);
  report.rom_used = u32(rom["used"]);
  for (const json& entry : document["segments"]) {
    segment_usage segment;
    segment.total = u32(entry["total"]);
    segment.used = u32(entry["used"]);
    report.segments.push_back(segment);
  }
  for (const json& entry : document["searches"]) {
    search_def search;
    search.all_terms = entry["all_terms"].get<std::vector<std::string>>();
    search.any_terms = entry["any_terms"].get<std::vector<std::string>>();
    search.none_terms = entry["none_terms"].get<std::vector<std::string>>();
    search.valid = true;
    search.total = u32(entry["total"]);
    // The text rebuilt from the terms must equal the exported text, which catches terms and text
    // that disagree.
    if (search.text() != entry["text"].get<std::string>()) {
      fail("the text of search " + entry["index"].dump() +
           " does not match its terms");
    }
    report.searches.push_back(search);
  }
  for (const json& entry : document["ambiguities"]) {
    report.ambiguities.push_back({entry["name"].get<std::string>(),
                                  entry["search_text"].get<std::string>(),
                                  entry["other_text"].get<std::string>()});
  }
  report.ambiguous_bytes = u32(document["ambiguous"]["bytes"]);
}

// Compares each derived figure in the document with the result of the rebuilt report's own method
// for it.
void check_derived(const json& document, const memory_report& report) {
  const json& ram = document["ram"];
  expect_figure(ram["used"], report.ram_used(), "ram.used");
  expect_figure(ram["free"], report.ram_free(), "ram.free");
  expect_figure(ram["percent"], report.ram_percent(), "ram.percent");
  const json& rom = document["rom"];
  expect_figure(rom["free"], report.rom_free(), "rom.free");
  expect_figure(rom["percent"], report.rom_percent(), "rom.percent");
  for (std::size_t i = 0; i < report.segments.size(); ++i) {
    const json& entry = document["segments"][i];
    const std::string name = "segments[" + std::to_string(i) + "]";
    expect_figure(entry["free"], report.segments[i].free(), name + ".free");
    expect_figure(entry["percent"], report.segments[i].percent(),
                  name + ".percent");
  }
  for (std::size_t i = 0; i < report.searches.size(); ++i) {
    expect_figure(document["searches"][i]["share"],
                  report.share(report.searches[i].total),
                  "searches[" + std::to_string(i) + "].share");
  }
  expect_figure(document["accounted"]["bytes"], report.accounted(),
                "accounted.bytes");
  expect_figure(document["accounted"]["share"],
                report.share(report.accounted()), "accounted.share");
  expect_figure(document["ambiguous"]["share"],
                report.share(report.ambiguous_bytes), "ambiguous.share");
}

// Fills sizes from the four raw EEPROM counts so that main can print them afterwards, and checks
// every figure compute_eep_figures derives from them.
void check_eeprom(const json& eeprom, eep_sizes& sizes) {
  sizes.once_data_size = u32(eeprom["once_data_size"]);
  sizes.triple_data_size = u32(eeprom["triple_data_size"]);
  sizes.once_data_free = u32(eeprom["once_data_free"]);
  sizes.triple_data_free = u32(eeprom["triple_data_free"]);
  const eep_figures figures = compute_eep_figures(sizes);
  expect_figure(eeprom["total"], figures.total, "eeprom_project.total");
  expect_figure(eeprom["used"], figures.used, "eeprom_project.used");
  expect_figure(eeprom["free"], figures.free, "eeprom_project.free");
  expect_figure(eeprom["percent"], figures.total_percent,
                "eeprom_project.percent");
  expect_figure(eeprom["once"]["total"], figures.once_total,
                "eeprom_project.once.total");
  expect_figure(eeprom["once"]["percent"], figures.once_percent,
                "eeprom_project.once.percent");
  expect_figure(eeprom["triple"]["total"], figures.triple_total,
                "eeprom_project.triple.total");
  expect_figure(eeprom["triple"]["used"], figures.triple_used,
                "eeprom_project.triple.used");
  expect_figure(eeprom["triple"]["free"], figures.triple_free,
                "eeprom_project.triple.free");
  expect_figure(eeprom["triple"]["percent"], figures.triple_percent,
                "eeprom_project.triple.percent");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::cout << "usage: morvek_ci_figures_check MORVEK_STDOUT DOCUMENT\n";
    return 2;
  }
  std::string printed;
  std::string text;
  // Exit status 2 for usage or unreadable inputs, 1 for any mismatch, including a document that is
  // not JSON.
  if (!read_text(argv[1], printed) || !read_text(argv[2], text)) {
    std::cout << "figures_check: cannot read the inputs\n";
    return 2;
  }
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    std::cout << "figures_check: the document is no JSON\n";
    return 1;
  }

  memory_report report;
  std::ostringstream rebuilt;
  // Morvek's empty line after its version banner.
  rebuilt << std::endl;
  // A missing or mistyped field stops the rebuild part way, and the partial printout then also
  // fails the text comparison below.
  try {
    rebuild_report(document, report);
    // Only an ok status prints the memory report; no_sections prints nothing for it but still has
    // its derived figures checked.
    if (document["status"] == "ok") {
      // The file Morvek writes, where it writes it.
      amb_file_outcome amb_file;
      amb_file.path =
          amb_path_for(document["inputs"]["map"].get<std::string>());
      // The file is written only when there are ambiguities; the printer is given the outcome
      // either way.
      if (!report.ambiguities.empty()) {
        amb_file.written = write_amb_file(report.ambiguities, amb_file.path);
      }
      print_memory_report(report, amb_file, rebuilt);
    } else if (document["status"] != "no_sections") {
      fail("status is " + document["status"].dump());
    }
    check_derived(document, report);
    // The EEPROM report is printed after the memory report, only when the document has an EEPROM
    // part.
    if (!document["eeprom_project"].is_null()) {
      eep_sizes sizes;
      check_eeprom(document["eeprom_project"], sizes);
      print_eep_report(sizes, rebuilt);
    }
  } catch (const json::exception& error) {
    fail(std::string("the document lacks a figure: ") + error.what());
  }
  // The whole text must match, and on a mismatch the rebuilt text is printed for comparison.
  if (rebuilt.str() != printed) {
    fail("the report printed from the document differs from Morvek's:\n" +
         rebuilt.str());
  }
  return failures == 0 ? 0 : 1;
}
