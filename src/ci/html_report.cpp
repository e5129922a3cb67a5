/*
 * Writes the two self-contained HTML pages: the memory report of one build from its export JSON
 * document and memory picture, and the change page of a base and a new build. `figure_source`
 * looks figures up in a document by dotted path and wraps each in a `<data>` element. That element
 * carries the figure's JSON text and its path, with the prefix "new:" on the change page's
 * findings and "compare:" for comparison figures, so a shown number can be traced back to its
 * source. Each page is `page_start`, a header with a `nav` whose anchors must match the ids of the
 * sections written next, then `<main>`, the sections in nav order, and `page_end`.
 */
#include "ci/html_report.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

#include "ci/compare_output_parts.h"
#include "ci/export_document.h"
#include "ci/html_assets.h"
#include "ci/lint_finding.h"
#include "ci/markup_text.h"
#include "ci/picture_style.h"
#include "ci/svg_charts.h"

namespace morvek {

using json = nlohmann::json;

namespace {

// A missing figure is NaN. `element` shows it as "-", and since every comparison with NaN is
// false, checks such as `number(...) > 0` skip missing figures without a separate test.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// How a figure is rounded for its text: Morvek's report prints bytes
// without decimals, percentages of RAM, ROM and segments with one and the
// searches' shares with none. kExact writes bytes as bytes_text does.
constexpr int kExact = -1;

// The figures of one document, looked up by their path ("segments.1.used").
class figure_source {
 public:
  // Keeps a reference to `document`, not a copy, so the JSON must outlive this object. `prefix`
  // goes only into the `data-figure` paths, not into lookups.
  figure_source(const json& document, std::string prefix)
      : document_(document), prefix_(std::move(prefix)) {}

  // The value at `path`, or nullptr when the document has none there.
  const json* at(const std::string& path) const {
    // The path is split at each '.'; each key selects an object member, or an array element when
    // it is all digits. For example, "segments.1.used" reads member "segments", then element 1,
    // then member "used".
    const json* node = &document_;
    // Offset of the current key in `path`.
    std::size_t begin = 0;
    // Running while `begin <= size` gives one pass for an empty path, as key "", and stops after
    // the last key, where `begin` becomes `size + 1`. A key cannot contain '.', so such members
    // are unreachable.
    while (begin <= path.size()) {
      // `find` returns npos on the last key, so `min` turns that into the end of the path.
      const std::size_t end = std::min(path.find('.', begin), path.size());
      const std::string key = path.substr(begin, end - begin);
      // Objects are looked up by the key as written; a key that is absent gives nullptr rather
      // than an exception.
      if (node->is_object()) {
        const auto found = node->find(key);
        if (found == node->end()) return nullptr;
        node = &*found;
      } else if (node->is_array()) {
        // At most 9 digits keeps the value within what `stoul` can parse, so it never throws here.
        // An empty key or one with a sign or letters gives nullptr.
        if (key.empty() || key.size() > 9 ||
            key.find_first_not_of("0123456789") != std::string::npos) {
          return nullptr;
        }
        // A key of only digits, so `stoul` parses all of it.
        const std::size_t index = std::stoul(key);
        // An index past the end is a missing figure, not an error.
        if (index >= node->size()) return nullptr;
        node = &(*node)[index];
      } else {
        return nullptr;
      }
      // Skips the '.' after the key; on the last key this moves past the end and ends the loop.
      begin = end + 1;
    }
    return node;
  }

  // The number at `path`; not a number where there is none (or null).
  double number(const std::string& path) const {
    // Null, a string or an absent path all yield kMissing, so callers treat them alike.
    const json* value = at(path);
    return value != nullptr && value->is_number() ? value->get<double>()
                                                  : kMissing;
  }

  // The figure at `path` as a <data> element, its text rounded to
  // `decimals` and followed by `unit`; "-" where the document has null.
  std::string data(const std::string& path, int decimals,
                   const char* unit = "") const {
    // The `value` attribute gets the number's own JSON text (for example "1234" for an integer),
    // while the visible text is rounded; a missing figure writes "null" there and "-" as text.
    const json* value = at(path);
    const bool known = value != nullptr && value->is_number();
    return element(known ? value->dump() : "null", prefix_ + path,
                   known ? value->get<double>() : kMissing, decimals, unit);
  }

  // Static so that comparison figures, which have no document, share the same markup. The `value`,
  // the path and the shown text are each escaped.
  static std::string element(const std::string& value, const std::string& path,
                             double number, int decimals, const char* unit) {
    // Any non-finite number, NaN included, is shown as "-", with no unit.
    std::string text = "-";
    // kExact formats through `bytes_text`; any other `decimals` goes to `fixed_text` with that
    // many places. `unit` follows straight after, for example "%" gives "12.5%".
    if (std::isfinite(number)) {
      text = (decimals == kExact ? bytes_text(number)
                                 : fixed_text(number, decimals)) +
             unit;
    }
    // The `data-figure` path is the caller's full path including its prefix, for example
    // "new:rom.used".
    return "<data value=\"" + markup_escape(value) + "\" data-figure=\"" +
           markup_escape(path) + "\">" + markup_escape(text) + "</data>";
  }

  const json& document() const { return document_; }

 private:
  // A reference member: the object is cheap to build per page section, but it must not outlive
  // `document_`.
  const json& document_;
  std::string prefix_;
};

// A figure of the comparison, as `morvek-ci compare --format json` writes
// it at `path`.
std::string compare_data(const std::string& path, double value, int decimals,
                         const char* unit = "") {
  // Comparison figures are named with the prefix "compare:", so their paths cannot be confused
  // with a document's own.
  return figure_source::element(json_number(value).dump(), "compare:" + path,
                                value, decimals, unit);
}

// Puts "+" in front of the visible text of a positive figure, directly after the first '>', which
// ends the `<data>` start tag. Zero and missing figures get no sign.
std::string signed_data(const std::string& path, double value) {
  std::string text = compare_data(path, value, kExact);
  if (value > 0) text.insert(text.find('>') + 1, "+");
  return text;
}

// Escapes `text` for HTML before wrapping it, so names from the map or document can be passed as
// they are.
std::string code(const std::string& text) {
  return "<code>" + markup_text(text) + "</code>";
}

// Only a count of exactly 1 takes the singular: "1 section", but "0 sections" and "3 sections".
std::string count_text(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A 14-pixel inline drawing of `paint`, hidden from assistive technology because the fill's name
// is written as text beside it.
std::string swatch_html(const fill& paint) {
  return "<svg class=\"sw\" width=\"14\" height=\"14\" aria-hidden=\"true\">" +
         swatch(paint, 0.5, 0.5, 13) + "</svg>";
}

// Opens the document through `<body>` and writes the shared assets inline. The security policy
// allows only inline style and script and data: images, so the page cannot fetch anything.
void page_start(const std::string& title, const page_options& options,
                std::ostream& out) {
  // The zero-sized `<svg>` holds the pattern definitions from `svg_patterns()`, so later drawings
  // can refer to them by id. The hidden `#tip` div is the element the script fills and positions.
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta "
         "charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
         "'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; "
         "img-src data:; base-uri 'none'; form-action 'none'\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, "
         "initial-scale=1\">\n<meta name=\"generator\" content=\""
      << markup_text(options.generator) << "\">\n<title>" << markup_text(title)
      << "</title>\n<style>" << page_style_sheet() << svg_style_sheet()
      << "</style>\n</head>\n<body>\n"
      << "<svg width=\"0\" height=\"0\" aria-hidden=\"true\" "
         "style=\"position:absolute\"><defs>"
      << svg_patterns() << "</defs></svg>\n"
      << "<div id=\"tip\" role=\"tooltip\" hidden></div>\n";
}

// Each pair is (section id, link text). Both are written unescaped, so only fixed literals may be
// passed, as the two page writers do.
void nav(const std::vector<std::pair<const char*, const char*>>& parts,
         std::ostream& out) {
  out << "<nav aria-label=\"Contents\"><ul>";
  for (const auto& part : parts) {
    // The href target must equal the `id` of a section written later, or the link goes nowhere.
    out << "<li><a href=\"#" << part.first << "\">" << part.second
        << "</a></li>";
  }
  out << "</ul></nav>\n";
}

// The document without its long lists, for the page's JSON block.
json summary_of(const json& document) {
  // Every top-level member is copied except the three long lists.
  json summary = json::object();
  for (auto it = document.begin(); it != document.end(); ++it) {
    // These members are skipped because they can be long lists; the page shows them in its own
    // tables and findings instead.
    if (it.key() == "sections" || it.key() == "claims" ||
        it.key() == "ambiguities") {
      continue;
    }
    summary[it.key()] = it.value();
  }
  // `dropped_sections` is also removed from inside `audit`, but only when `audit` is an object.
  const auto audit = summary.find("audit");
  if (audit != summary.end() && audit->is_object()) {
    audit->erase("dropped_sections");
  }
  return summary;
}

// Closes the `<main>` the page writer opened, then writes the footer, the JSON summary block and
// the script.
void page_end(const json& summary, const page_options& options,
              std::ostream& out) {
  // The script comes last, after every element it looks up, because it runs at once and looks
  // elements up only once.
  out << "</main>\n<footer><p>Made by " << markup_text(options.generator)
      << ". Every figure is the export document's (each is marked up as "
         "<code>&lt;data value data-figure&gt;</code>, the document's "
         "summary is in the script element <code>morvek-figures</code>); "
         "the page loads nothing and works without its script.</p></footer>\n"
      << "<script type=\"application/json\" id=\"morvek-figures\">"
      << script_json(summary) << "</script>\n<script>" << page_script()
      << "</script>\n</body>\n</html>\n";
}

// ---------------------------------------------------------------- findings

struct finding {
  // Selects the "problem" or "note" class and label of the list item.
  bool problem = false;
  // Markup that is already escaped; `write_findings` writes it unchanged.
  std::string html;
};

// Explains a reason code in the note about sections the reader left out.
const char* reason_meaning(const std::string& reason) {
  if (reason == "zero_size") return "size 0";
  if (reason == "name_rule") return "names the readers leave out";
  if (reason == "attribute_rule") return "DEBUGGING in the attribute line";
  if (reason == "name_list") return "names not in the type's name list";
  if (reason == "no_attribute_line") return "last line without attributes";
  // An unknown reason gives "", and the caller then adds no parentheses.
  return "";
}

// The member `key` of `object`, or null.
const json& member_of(const json& object, const char* key) {
  // A static null, so the reference returned stays valid after the call.
  static const json kNull;
  // A non-object, null included, has no members; this lets callers chain lookups on missing parts.
  if (!object.is_object()) return kNull;
  const auto found = object.find(key);
  return found != object.end() ? *found : kNull;
}

// Names an entry of the memory definition, for example {"list":"program","index":2} becomes
// "PROGRAM 2"; a missing or non-string list and a non-number index each become "?".
std::string entry_name(const json& entry) {
  const json& list = member_of(entry, "list");
  std::string name = list.is_string() ? list.get<std::string>() : "?";
  // Upper-cases ASCII letters only; any other byte passes through unchanged.
  std::transform(name.begin(), name.end(), name.begin(), [](char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  });
  const json& index = member_of(entry, "index");
  // `dump()` writes the index as JSON text, so an integer prints without decimals.
  return name + " " + (index.is_number() ? index.dump() : "?");
}

// Collects the findings in a fixed order: no sections placed, ROM then RAM over their totals,
// segments over their sizes, overlapping entries and sections outside every entry, all as
// problems; then, as notes, the other dropped sections, unmatched bytes, ambiguous matches and
// bytes not counted again.
std::vector<finding> audit_findings(const figure_source& doc) {
  std::vector<finding> findings;
  const json* status = doc.at("status");
  // Comparing the JSON with a string is false for any non-string status, so only the exact string
  // "no_sections" adds this finding.
  if (status != nullptr && *status == "no_sections") {
    findings.push_back(
        {true,
         "No section was placed: Morvek prints no report for this map. The "
         "usual causes are a wrong map type, a file that is not the section "
         "listing the type reads, or an empty map."});
  }
  // Paths are "audit.rom_over" and "audit.ram_over"; each adds a finding only when it is an
  // object.
  for (const char* area : {"rom", "ram"}) {
    const std::string over = std::string("audit.") + area + "_over";
    const json* value = doc.at(over);
    if (value == nullptr || !value->is_object()) continue;
    // The second letter of the area tells them apart: 'o' only in "rom".
    findings.push_back(
        {true, std::string(area[1] == 'o' ? "ROM" : "RAM") +
                   " is used beyond its total: " + doc.data(over + ".used", 0) +
                   " of " + doc.data(over + ".total", 0) + " bytes, " +
                   doc.data(over + ".excess", 0) + " bytes over."});
  }
  // One finding per element of the array, each naming the segment by its own `index` field.
  if (const json* over = doc.at("audit.segments_over");
      over != nullptr && over->is_array()) {
    for (std::size_t i = 0; i < over->size(); ++i) {
      const std::string at = "audit.segments_over." + std::to_string(i);
      findings.push_back(
          {true, "Program segment " + doc.data(at + ".index", 0) +
                     " is used beyond its size: " + doc.data(at + ".used", 0) +
                     " of " + doc.data(at + ".total", 0) + " bytes, " +
                     doc.data(at + ".excess", 0) + " bytes over."});
    }
  }
  // An empty or missing list of pairs adds nothing.
  if (const json* pairs = doc.at("audit.overlapping_entries");
      pairs != nullptr && pairs->is_array() && !pairs->empty()) {
    // The count of overlapping pairs the document has but does not list.
    const double not_listed =
        doc.number("audit.overlapping_entries_not_listed");
    std::string text = "Entries of the memory definition share addresses (" +
                       doc.data("audit.overlapping_entries_not_listed", 0) +
                       " pairs beyond the " + std::to_string(pairs->size()) +
                       " listed in the document): ";
    // Written as `!(x > 0)` so that a missing count (NaN) and a zero both choose the shorter
    // opening without the count.
    if (!(not_listed > 0)) {
      text = "Entries of the memory definition share addresses: ";
    }
    // Names at most 5 pairs; with 8 listed, 5 are named and the text adds "; 3 more listed".
    const std::size_t shown = std::min<std::size_t>(pairs->size(), 5);
    for (std::size_t i = 0; i < shown; ++i) {
      const json& pair = (*pairs)[i];
      const json& start = member_of(pair, "start");
      const json& end = member_of(pair, "end");
      text += (i == 0 ? "" : "; ") +
              markup_text(entry_name(member_of(pair, "first")) + " and " +
                          entry_name(member_of(pair, "second")));
      // The address range is added only when both bounds are unsigned JSON integers; otherwise
      // just the two entry names appear.
      if (start.is_number_unsigned() && end.is_number_unsigned()) {
        text += " (" + address_text(start.get<std::uint64_t>()) +
                "\xE2\x80\x93" + address_text(end.get<std::uint64_t>()) +
                ", end excluded)";
      }
    }
    // Counts only the listed pairs beyond the five named; the unlisted pairs were counted in the
    // opening.
    if (pairs->size() > shown) {
      text += "; " + std::to_string(pairs->size() - shown) + " more listed";
    }
    // Ends the sentence with the rule the reader uses to place a section in shared addresses.
    text +=
        ". A section there goes to the first PROGRAM entry that holds it, "
        "then to the first MEMORY entry; the map marks the shared ranges.";
    findings.push_back({true, text});
  }
  // Dropped sections are grouped by their reason before anything is written.
  if (const json* dropped = doc.at("audit.dropped_sections");
      dropped != nullptr && dropped->is_array() && !dropped->empty()) {
    // Reason to (count, summed size). A std::map lists the reasons alphabetically: two "zero_size"
    // sections and one "name_rule" give "1 section name_rule (...), 2 sections zero_size (...)".
    std::map<std::string, std::pair<std::size_t, double>> reasons;
    for (const json& section : *dropped) {
      const json& reason = member_of(section, "reason");
      auto& counted =
          reasons[reason.is_string() ? reason.get<std::string>() : "?"];
      ++counted.first;
      const json& size = member_of(section, "size");
      if (size.is_number()) counted.second += size.get<double>();
    }
    // Sections outside every entry are a problem of their own; the other reasons form a single
    // note.
    const auto outside = reasons.find("outside_entries");
    if (outside != reasons.end()) {
      findings.push_back(
          {true, count_text(outside->second.first, "section", "sections") +
                     " (" + bytes_text(outside->second.second) +
                     " bytes) lie outside every PROGRAM and MEMORY entry and "
                     "count nowhere; the map draws them in a band of their "
                     "own."});
      // Removed so that the note below lists only the remaining reasons.
      reasons.erase(outside);
    }
    // Nothing is written when "outside_entries" was the only reason.
    if (!reasons.empty()) {
      std::string text = "The reader left out ";
      bool first = true;
      for (const auto& reason : reasons) {
        text += (first ? "" : ", ") +
                count_text(reason.second.first, "section", "sections") + " " +
                code(reason.first);
        const char* meaning = reason_meaning(reason.first);
        // Appends the meaning in parentheses only for the reason codes `reason_meaning` knows.
        if (*meaning != '\0') text += std::string(" (") + meaning + ")";
        first = false;
      }
      findings.push_back({false, text + "."});
    }
  }
  // A missing figure (NaN) or zero bytes adds no note.
  if (doc.number("audit.unmatched.bytes") > 0) {
    findings.push_back({false, doc.data("audit.unmatched.bytes", 0) +
                                   " bytes of ROM (" +
                                   doc.data("audit.unmatched.share", 1, "%") +
                                   " of ROM used) in " +
                                   doc.data("audit.unmatched.sections", 0) +
                                   " sections match no search."});
  }
  // The count comes from the `ambiguities` list, while its bytes and share come from the
  // `ambiguous` object.
  if (const json* ambiguities = doc.at("ambiguities");
      ambiguities != nullptr && ambiguities->is_array() &&
      !ambiguities->empty()) {
    findings.push_back(
        {false, count_text(ambiguities->size(), "ambiguous match",
                           "ambiguous matches") +
                    " (what Morvek writes to Morvek.amb): " +
                    doc.data("ambiguous.bytes", 0) + " bytes (" +
                    doc.data("ambiguous.share", 0, "%") +
                    " of ROM used) were matched again by another search and "
                    "are not counted again."});
  }
  // As with the unmatched bytes, a missing figure or zero adds no note.
  if (doc.number("audit.not_counted_again.bytes") > 0) {
    findings.push_back(
        {false, doc.data("audit.not_counted_again.bytes", 0) + " bytes (" +
                    doc.data("audit.not_counted_again.share", 1, "%") +
                    " of ROM used) are sections whose name an earlier "
                    "section claimed: Morvek counts a name once."});
  }
  return findings;
}

// `heading` is written unescaped, so callers pass literals.
void write_findings(const std::vector<finding>& findings, const char* heading,
                    std::ostream& out) {
  out << "<section id=\"findings\" aria-labelledby=\"findings-h\"><h2 "
         "id=\"findings-h\">"
      << heading << "</h2>\n";
  // With no findings, the section still appears, stating each check that found nothing.
  if (findings.empty()) {
    out << "<p>No findings: every section lies in an entry, no entries "
           "overlap, nothing is used beyond its size, and every program byte "
           "is counted by a search.</p>";
  } else {
    out << "<ul class=\"findings\">";
    for (const finding& f : findings) {
      out << "<li class=\"" << (f.problem ? "problem" : "note")
          << "\"><span class=\"sev\">" << (f.problem ? "Problem:" : "Note:")
          << "</span>" << f.html << "</li>\n";
    }
    out << "</ul>";
  }
  out << "</section>\n";
}

// ------------------------------------------------------------ usage, EEPROM

void usage_row(const figure_source& doc, const std::string& label,
               const std::string& path, std::ostream& out) {
  // Reads `used`, `free`, `total` and `percent` under `path`, and draws the gauge from used and
  // total (NaN where missing). `label` goes into the row header unescaped, so it must be plain
  // text.
  out << "<tr><th scope=\"row\">" << label << "</th><td class=\"n\">"
      << doc.data(path + ".used", 0) << "</td><td class=\"n\">"
      << doc.data(path + ".free", 0) << "</td><td class=\"n\">"
      << doc.data(path + ".total", 0) << "</td><td class=\"n\">"
      << doc.data(path + ".percent", 1, "%") << "</td><td>"
      << gauge_svg(doc.number(path + ".used"), doc.number(path + ".total"),
                   label + " used")
      << "</td></tr>\n";
}

// Opens the table and its `<tbody>`; the caller writes the rows and must close both.
void usage_table_head(std::ostream& out) {
  out << "<table><thead><tr><th scope=\"col\">memory</th><th scope=\"col\" "
         "class=\"n\">used</th><th scope=\"col\" class=\"n\">free</th><th "
         "scope=\"col\" class=\"n\">total</th><th scope=\"col\" "
         "class=\"n\">used %</th><th scope=\"col\">"
      << swatch_html(used_fill()) << "used (blue), " << swatch_html(free_fill())
      << "free (white), " << swatch_html(over_fill())
      << "over (vermillion)</th></tr></thead><tbody>";
}

// Writes RAM, then ROM, then one row per element of `segments`, named "segment 0", "segment 1" and
// so on by position. A missing or non-array `segments` gives no segment rows.
void write_usage(const figure_source& doc, std::ostream& out) {
  out << "<section id=\"usage\" aria-labelledby=\"usage-h\"><h2 "
         "id=\"usage-h\">RAM, ROM and program segments</h2>\n"
         "<p class=\"note\">In bytes, as Morvek's report prints them; the ROM "
         "is the sum of the program segments.</p>";
  usage_table_head(out);
  usage_row(doc, "RAM", "ram", out);
  usage_row(doc, "ROM", "rom", out);
  // The segment count comes from the array's length; each row's figures are read by their index
  // path.
  const json* segments = doc.at("segments");
  const std::size_t count =
      segments != nullptr && segments->is_array() ? segments->size() : 0;
  for (std::size_t i = 0; i < count; ++i) {
    usage_row(doc, "segment " + std::to_string(i),
              "segments." + std::to_string(i), out);
  }
  out << "</tbody></table></section>\n";
}

// Written only when the document has an `eeprom_project` object; `write_build_page` adds the nav
// link under the same test.
void write_eeprom(const figure_source& doc, std::ostream& out) {
  const json* eeprom = doc.at("eeprom_project");
  // Returns before writing anything, so the page has no empty EEPROM section.
  if (eeprom == nullptr || !eeprom->is_object()) return;
  out << "<section id=\"eeprom\" aria-labelledby=\"eeprom-h\"><h2 "
         "id=\"eeprom-h\">EEPROM</h2>\n<p class=\"note\">From the EEPROM "
         "project file "
      << code(doc.at("inputs.eeprom_project") != nullptr &&
                      doc.at("inputs.eeprom_project")->is_string()
                  ? doc.at("inputs.eeprom_project")->get<std::string>()
                  : std::string())
      << ", as Morvek's EEPROM size report prints it.</p>";
  usage_table_head(out);
  usage_row(doc, "EEPROM", "eeprom_project", out);
  usage_row(doc, "once data", "eeprom_project.once", out);
  usage_row(doc, "triple data", "eeprom_project.triple", out);
  out << "</tbody></table></section>\n";
}

// --------------------------------------------------------------- searches

// The parts of the search bar. `colours`, when given, holds the fill of
// each search (so that a search keeps its fill in both builds of a change).
std::vector<bar_part> search_parts(
    const figure_source& doc,
    const std::vector<std::size_t>* colours = nullptr) {
  // One part per search, then always two more: bytes not counted again and unmatched bytes, even
  // when those are zero or missing. A search whose `text` is not a string gets an empty name.
  std::vector<bar_part> parts;
  const json* searches = doc.at("searches");
  const std::size_t count =
      searches != nullptr && searches->is_array() ? searches->size() : 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string at = "searches." + std::to_string(i);
    const json* text = doc.at(at + ".text");
    const std::string name =
        text != nullptr && text->is_string()
            ? std::string(search_name(text->get<std::string>()))
            : std::string();
    const double bytes = doc.number(at + ".total");
    // With `colours`, the fill is the index given for this search; without it, or beyond its
    // length, the fill is the search's own index `i`.
    parts.push_back(
        {search_fill(colours != nullptr && i < colours->size() ? (*colours)[i]
                                                               : i),
         bytes,
         "search " + std::to_string(i) + ": " + name + "\n" +
             bytes_text(bytes) + " bytes, " +
             fixed_text(doc.number(at + ".share"), 1) + "% of ROM used",
         name});
  }
  // The two trailing parts follow the searches in this order in the bar.
  const double again = doc.number("audit.not_counted_again.bytes");
  parts.push_back({not_counted_fill(), again,
                   "not counted again: " + bytes_text(again) +
                       " bytes of names an earlier section claimed",
                   "not counted again"});
  const double unmatched = doc.number("audit.unmatched.bytes");
  parts.push_back({unmatched_fill(), unmatched,
                   "matched by no search: " + bytes_text(unmatched) + " bytes",
                   "no search"});
  return parts;
}

// The searches the table lists: all, or the largest `max_rows` in file
// order.
std::vector<std::size_t> listed_searches(const figure_source& doc,
                                         std::size_t count,
                                         std::size_t max_rows) {
  // Indices 0 to count-1 in file order.
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  // When all searches fit, they are returned in file order without sorting.
  if (count <= max_rows) return order;
  // Stable, so searches of equal total keep their file order. For totals [5, 9, 1, 7] and
  // `max_rows` 2 the order is [1, 3, 0, 2], cut to [1, 3].
  std::stable_sort(
      order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return doc.number("searches." + std::to_string(a) + ".total") >
               doc.number("searches." + std::to_string(b) + ".total");
      });
  // Keeps the largest `max_rows`; a `max_rows` of 0 lists none.
  order.resize(max_rows);
  // Back into file order, so the table shows the listed searches by index.
  std::sort(order.begin(), order.end());
  return order;
}

// Draws the search bar, an extra bar for ambiguous bytes when there are any, and a sortable table
// of the listed searches followed by a totals block.
void write_searches(const figure_source& doc, const page_options& options,
                    std::ostream& out) {
  const json* searches = doc.at("searches");
  const std::size_t count =
      searches != nullptr && searches->is_array() ? searches->size() : 0;
  out << "<section id=\"searches\" aria-labelledby=\"searches-h\"><h2 "
         "id=\"searches-h\">Program breakdown by search</h2>\n";
  // With no searches, the section is closed here with one sentence.
  if (count == 0) {
    out << "<p>The memory definition has no SEARCH line.</p></section>\n";
    return;
  }
  // The ROM used and the ambiguous bytes, read once for the bars below.
  const double rom_used = doc.number("rom.used");
  const double ambiguous = doc.number("ambiguous.bytes");
  // Both bars are drawn on this one scale, so their lengths can be compared.
  const double scale = std::max(rom_used, ambiguous);
  out << "<p>The ROM used, " << doc.data("rom.used", 0)
      << " bytes, split by the search that counts each section: the "
         "searches' bytes, then the bytes not counted again (a name an "
         "earlier section claimed) and the bytes no search matches.</p>"
      << stacked_bar_svg(search_parts(doc), scale,
                         "ROM used by search, not counted again and unmatched");
  // The ambiguous bar appears only for a positive figure; a missing one is NaN and fails this
  // test.
  if (ambiguous > 0) {
    out << "<p>Ambiguous: " << doc.data("ambiguous.bytes", 0) << " bytes ("
        << doc.data("ambiguous.share", 0, "%")
        << " of ROM used, on the same scale below) were matched by a later "
           "search again. They are already in the bar above, counted once "
           "for the first search; Morvek removes them from multiple "
           "counting.</p>"
        << stacked_bar_svg({{ambiguous_fill(), ambiguous,
                             "ambiguous: " + bytes_text(ambiguous) +
                                 " bytes matched again by a later search",
                             "ambiguous, matched again"}},
                           scale, "Ambiguous bytes");
  }
  // The header buttons are what the script's sort looks for; the "show" column has only a hidden
  // label.
  out << "<table class=\"sortable\" id=\"search-table\"><thead><tr><th "
         "scope=\"col\">fill</th><th scope=\"col\"><button "
         "type=\"button\">search</button></th><th scope=\"col\" "
         "class=\"n\"><button type=\"button\">bytes</button></th><th "
         "scope=\"col\" class=\"n\"><button type=\"button\">share of ROM "
         "used</button></th><th scope=\"col\"><span "
         "class=\"vh\">show</span></th></tr></thead><tbody>\n";
  // Rows follow `listed_searches`: all searches, or the largest `options.max_rows` in file order.
  const std::vector<std::size_t> listed =
      listed_searches(doc, count, options.max_rows);
  for (const std::size_t i : listed) {
    const std::string at = "searches." + std::to_string(i);
    // Fill by the search's own index, the same as `search_parts(doc)` without colours, so the
    // table agrees with the bar.
    const fill paint = search_fill(i);
    const json* text = doc.at(at + ".text");
    const std::string name =
        text != nullptr && text->is_string()
            ? std::string(search_name(text->get<std::string>()))
            : std::string();
    // The `data-v` attributes are the script's sort keys: the bare name, the total rounded to
    // whole bytes, and the share streamed as a double. The hidden "show only this" button carries
    // the fill's CSS class, which the script matches against the drawn blocks.
    out << "<tr><td>" << swatch_html(paint) << markup_text(paint.name)
        << "</td><td data-v=\"" << markup_text(name) << "\">search " << i
        << ": " << code(name) << "</td><td class=\"n\" data-v=\""
        << fixed_text(doc.number(at + ".total"), 0) << "\">"
        << doc.data(at + ".total", 0) << "</td><td class=\"n\" data-v=\""
        << doc.number(at + ".share") << "\">" << doc.data(at + ".share", 0, "%")
        << "</td><td><button type=\"button\" hidden data-search=\""
        << paint.css_class << "\" aria-pressed=\"false\">show only this "
        << "</button></td></tr>\n";
  }
  // The totals go in a second `<tbody>`; the script sorts and filters only the first, so these
  // rows stay at the bottom.
  out << "</tbody><tbody class=\"totals\">";
  // States how many searches the row limit left out.
  if (listed.size() < count) {
    out << "<tr><td></td><td colspan=\"4\">" << count - listed.size()
        << " smaller searches not listed</td></tr>";
  }
  // `label` is written unescaped; an empty `share` path leaves the share cell blank.
  const auto total_row = [&](const fill* paint, const std::string& label,
                             const std::string& bytes,
                             const std::string& share) {
    out << "<tr><td>"
        << (paint != nullptr ? swatch_html(*paint) + markup_text(paint->name)
                             : std::string())
        << "</td><th scope=\"row\">" << label << "</th><td class=\"n\">"
        << doc.data(bytes, 0) << "</td><td class=\"n\">"
        << (share.empty() ? std::string() : doc.data(share, 0, "%"))
        << "</td><td></td></tr>\n";
  };
  // The totals rows: searches, not counted again, unmatched, ROM used, and the ambiguous bytes
  // that lie inside those rows.
  total_row(nullptr, "accounted for in searches", "accounted.bytes",
            "accounted.share");
  const fill again = not_counted_fill();
  total_row(&again, "not counted again", "audit.not_counted_again.bytes",
            "audit.not_counted_again.share");
  const fill unmatched = unmatched_fill();
  total_row(&unmatched, "matched by no search", "audit.unmatched.bytes",
            "audit.unmatched.share");
  total_row(nullptr, "ROM used", "rom.used", "");
  const fill amb = ambiguous_fill();
  total_row(&amb, "ambiguous (inside the rows above)", "ambiguous.bytes",
            "ambiguous.share");
  out << "</tbody></table></section>\n";
}

// ------------------------------------------------------------ map, treemap

void write_map(const memory_picture& picture, const map_changes* changes,
               const std::string& title, std::ostream& out) {
  // The zoom controls stay hidden until the script shows them. The ids `map-scroll` and
  // `zoom-level` are the ones the zoom code looks up, so they must not change.
  out << "<section id=\"map\" aria-labelledby=\"map-h\"><h2 id=\"map-h\">"
         "Memory map</h2>\n<p>Each PROGRAM, MEMORY and EEPROM entry of the "
         "memory definition is one band, drawn to scale: the band's width is "
         "the entry's length, and each section sits at its address. White "
         "is free. Sections narrower than a pixel are merged into blocks of "
         "small sections. Hover over a block, or focus a band (Tab) and move "
         "through its blocks with the arrow keys.</p>\n"
         "<div class=\"controls\" hidden><span>Zoom:</span><button "
         "type=\"button\" data-zoom=\"out\">zoom out</button><button "
         "type=\"button\" data-zoom=\"reset\">reset</button><button "
         "type=\"button\" data-zoom=\"in\">zoom in</button><span "
         "id=\"zoom-level\" aria-live=\"polite\">100%</span></div>\n"
         "<div class=\"scroll\" id=\"map-scroll\">";
  // `changes` is null on a single build's page and points at the comparison's marks on the change
  // page.
  map_options options;
  options.title = title;
  options.changes = changes;
  write_memory_map(picture, options, out);
  out << "</div></section>\n";
}

void write_treemap(const memory_picture& picture, const map_changes* changes,
                   std::ostream& out) {
  // The treemap breaks sections down by symbols when the image has them, else by files, else not
  // at all.
  const std::string parts = picture.has_symbols ? "symbols"
                            : picture.has_files ? "files"
                                                : "";
  out << "<section id=\"treemap\" aria-labelledby=\"treemap-h\"><h2 "
         "id=\"treemap-h\">Program memory treemap</h2>\n<p>Each program "
         "segment, and in it each section"
      << (parts.empty() ? std::string()
                        : ", and in a large enough section each of its " +
                              parts + " from the image,")
      << " as a rectangle whose area is its bytes. Fills as in the map; "
         "grey stripes are many small items together.</p>"
      << treemap_svg(picture, changes, parts,
                     "Treemap of the program memory by segment and section")
      << "</section>\n";
}

// ------------------------------------------------------------ the tables

std::string where_of(const picture_section& section) {
  // For example "program, segment 2" or "memory, area 0".
  return std::string(section.program ? "program, segment " : "memory, area ") +
         std::to_string(section.area_index);
}

// Writes a hidden filter box. Its `data-filter` names the table's id and its `data-status` names
// the span for the match count; the script finds both by these ids. `table` is written unescaped.
void table_filter(const char* table, std::ostream& out) {
  out << "<div class=\"controls\" hidden><label>Filter by name <input "
         "type=\"search\" data-filter=\""
      << table << "\" data-status=\"" << table
      << "-status\"></label><span id=\"" << table
      << "-status\" aria-live=\"polite\"></span></div>\n";
}

void write_sections_table(const figure_source& doc,
                          const memory_picture& picture,
                          const page_options& options, std::ostream& out) {
  out << "<section id=\"sections\" aria-labelledby=\"sections-h\"><h2 "
         "id=\"sections-h\">Largest sections</h2>\n";
  // Pointers into `picture.sections`, so the picture must stay unchanged while the table is
  // written.
  std::vector<const picture_section*> order;
  order.reserve(picture.sections.size());
  for (const picture_section& s : picture.sections) order.push_back(&s);
  // Stable and largest first, so sections of equal size keep the picture's order.
  std::stable_sort(order.begin(), order.end(),
                   [](const picture_section* a, const picture_section* b) {
                     return a->bytes() > b->bytes();
                   });
  // Only the first `options.max_rows` of the sorted list get rows.
  const std::size_t shown = std::min(order.size(), options.max_rows);
  table_filter("section-table", out);
  out << "<table class=\"sortable\" id=\"section-table\"><thead><tr><th "
         "scope=\"col\"><button type=\"button\">section</button></th><th "
         "scope=\"col\"><button type=\"button\">where</button></th><th "
         "scope=\"col\"><button type=\"button\">address</button></th><th "
         "scope=\"col\" class=\"n\"><button type=\"button\">size</button></th>"
         "<th scope=\"col\"><button type=\"button\">search</button></th>"
         "</tr></thead><tbody>\n";
  for (std::size_t k = 0; k < shown; ++k) {
    const picture_section& s = *order[k];
    // A program section that no search claimed shows "none"; a memory section shows nothing.
    std::string search = s.program ? "none" : "";
    // A non-negative `claimed_by` indexes `picture.searches`, and the cell shows "index: name".
    if (s.claimed_by >= 0) {
      const auto i = static_cast<std::size_t>(s.claimed_by);
      search = std::to_string(i) + ": " +
               std::string(search_name(picture.searches[i]));
    }
    // The sort key in `data-v` is the picture's byte size with 3 decimals, while the shown size is
    // the document's `sections.<index>.size` as exact bytes, with " bits" added for a bit-sized
    // section.
    out << "<tr><td class=\"name\">" << code(s.name) << "</td><td>"
        << where_of(s) << "</td><td><code>" << address_text(s.address)
        << "</code></td><td class=\"n\" data-v=\"" << fixed_text(s.bytes(), 3)
        << "\">"
        << doc.data("sections." + std::to_string(s.index) + ".size", kExact,
                    s.bits ? " bits" : "")
        << "</td><td>" << markup_text(search) << "</td></tr>\n";
  }
  out << "</tbody></table>";
  // The unlisted sections are summed so the note can give their bytes together.
  if (shown < order.size()) {
    double rest = 0;
    for (std::size_t k = shown; k < order.size(); ++k)
      rest += order[k]->bytes();
    out << "<p>" << order.size() - shown << " more sections, "
        << bytes_text(rest) << " bytes together, not listed.</p>";
  }
  out << "</section>\n";
}

// The largest symbols (or files, summed over the sections) of the image.
void write_parts_table(const memory_picture& picture, bool symbols,
                       const page_options& options, std::ostream& out) {
  // One table row: a symbol or file name, its section (symbols only), and its bytes.
  struct row {
    std::string name;
    std::string where;
    double bytes = 0;
  };
  std::vector<row> rows;
  // Symbols get one row each, even when a name repeats in another section.
  if (symbols) {
    for (const picture_section& s : picture.sections) {
      for (const section_part& p : s.symbols)
        rows.push_back({p.name, s.name, p.size});
    }
  } else {
    // Files are summed across sections by name: a file with 10 bytes in one section and 4 in
    // another gives one row of 14. The map points from name to row index, and rows keep the order
    // in which names first appear.
    std::map<std::string, std::size_t> at;
    for (const picture_section& s : picture.sections) {
      for (const section_part& p : s.files) {
        // `emplace` adds the row only for a new name; otherwise `found.first` points to the
        // existing row.
        const auto found = at.emplace(p.name, rows.size());
        if (found.second) rows.push_back({p.name, std::string(), 0});
        rows[found.first->second].bytes += p.size;
      }
    }
  }
  // Stable and largest first, so equal sizes keep that first-appearance order.
  std::stable_sort(rows.begin(), rows.end(), [](const row& a, const row& b) {
    return a.bytes > b.bytes;
  });
  const char* id = symbols ? "symbol-table" : "file-table";
  out << "<section id=\"" << (symbols ? "symbols" : "files")
      << "\"><h2>Largest " << (symbols ? "symbols" : "files")
      << " (from the image)</h2>\n";
  table_filter(id, out);
  out << "<table class=\"sortable\" id=\"" << id
      << "\"><thead><tr><th scope=\"col\"><button type=\"button\">"
      << (symbols ? "symbol" : "file") << "</button></th>"
      << (symbols ? "<th scope=\"col\"><button "
                    "type=\"button\">section</button></th>"
                  : "")
      << "<th scope=\"col\" class=\"n\"><button "
         "type=\"button\">bytes</button></th></tr></thead><tbody>\n";
  // Only the first `options.max_rows` rows are written, and the rest are counted in a note.
  const std::size_t shown = std::min(rows.size(), options.max_rows);
  for (std::size_t k = 0; k < shown; ++k) {
    out << "<tr><td class=\"name\">" << code(rows[k].name) << "</td>";
    if (symbols) out << "<td>" << code(rows[k].where) << "</td>";
    out << "<td class=\"n\" data-v=\"" << fixed_text(rows[k].bytes, 0) << "\">"
        << bytes_text(rows[k].bytes) << "</td></tr>\n";
  }
  out << "</tbody></table>";
  // Gives the count of rows beyond the limit, without their bytes.
  if (shown < rows.size()) {
    out << "<p>" << rows.size() - shown << " more "
        << (symbols ? "symbols" : "files") << " not listed.</p>";
  }
  out << "</section>\n";
}

// Writes nothing when no budget was checked; the nav link is added under the same test.
void write_budget(const budget_outcome* budget, std::ostream& out) {
  if (budget == nullptr) return;
  out << "<section id=\"budget\" aria-labelledby=\"budget-h\"><h2 "
         "id=\"budget-h\">Budget: "
      << markup_text(budget_summary(*budget)) << "</h2>\n<p>Rules of "
      << code(budget->file)
      << ".</p><table><thead><tr><th scope=\"col\">rule</th><th "
         "scope=\"col\">status</th><th scope=\"col\">value</th></tr></thead>"
         "<tbody>\n";
  for (const rule_result& result : budget->results) {
    // A broken rule's status cell gets the `broken` class that styles it.
    const bool broken = result.outcome == rule_result::status::broken;
    out << "<tr><td>" << code(result.rule.text) << "</td><td"
        << (broken ? " class=\"broken\"" : "") << ">"
        << status_text(result.outcome) << "</td><td>"
        << markup_text(rule_value_text(result)) << "</td></tr>\n";
  }
  out << "</tbody></table></section>\n";
}

// An input path as text, or "" when the document lacks it or it is not a string.
std::string input_text(const figure_source& doc, const char* path) {
  const json* value = doc.at(path);
  return value != nullptr && value->is_string() ? value->get<std::string>()
                                                : std::string();
}

// -------------------------------------------------------------- comparison

std::string figure_path(const build_comparison& comparison,
                        const figure_change& change) {
  // Which figure `change` is, decided by its address: it must be a reference into `comparison`
  // itself, not a copy.
  if (&change == &comparison.ram) return "ram";
  if (&change == &comparison.rom) return "rom";
  // Within the `segments` vector, the offset from the front is the index: `&segments[2]` gives
  // "segments.2".
  if (!comparison.segments.empty() && &change >= &comparison.segments.front() &&
      &change <= &comparison.segments.back()) {
    return "segments." + std::to_string(static_cast<std::size_t>(
                             &change - &comparison.segments.front()));
  }
  // Anything else is taken as an element of `searches`.
  return "searches." + std::to_string(static_cast<std::size_t>(
                           &change - &comparison.searches.front()));
}

// One row per compared figure: before, after, delta, change %, share points and a gauge against
// `total`.
void change_row(const build_comparison& comparison, const figure_change& change,
                double total, std::ostream& out) {
  const std::string path = figure_path(comparison, change);
  std::string label = markup_text(change.label);
  // A search's label becomes its swatch and code. The fill index is its position in
  // `comparison.searches`, the same index `comparison_colours` gives the matching search in each
  // build's bar.
  if (change.label == "search") {
    const auto index =
        static_cast<std::size_t>(&change - &comparison.searches.front());
    label = swatch_html(search_fill(index)) + "search " + code(change.search);
  }
  // The sign of the delta picks the cell's class: "grew" above 0, "fell" below, none at 0.
  const double delta = change.delta();
  // A side missing from one build is shown as "-" rather than as its stored value.
  out << "<tr><th scope=\"row\">" << label << "</th><td class=\"n\">"
      << compare_data(path + ".before",
                      change.in_base ? change.before : kMissing, kExact)
      << "</td><td class=\"n\">"
      << compare_data(path + ".after", change.in_new ? change.after : kMissing,
                      kExact)
      << "</td><td class=\"n"
      << (delta > 0   ? " grew"
          : delta < 0 ? " fell"
                      : "")
      << "\">" << signed_data(path + ".delta", delta) << "</td><td class=\"n\">"
      << markup_escape(change_text(change.change_percent()))
      << "</td><td class=\"n\">" << markup_escape(points_text(change.points()))
      << "</td><td>"
      << change_gauge_svg(change.before, change.after, total,
                          change.label + " before and after")
      << "</td></tr>\n";
}

// Gauges are measured against the new build: RAM and ROM totals, each segment's total at the same
// index in the new document, and ROM used for the searches.
void write_change_figures(const build_pair& builds, std::ostream& out) {
  const build_comparison& c = builds.comparison;
  const figure_source now(builds.new_document, "");
  out << "<section id=\"usage\" aria-labelledby=\"usage-h\"><h2 "
         "id=\"usage-h\">RAM, ROM, segments and searches</h2>\n<p "
         "class=\"note\">"
      << markup_escape(kFigureColumns)
      << "</p><table><thead><tr><th scope=\"col\"></th><th scope=\"col\" "
         "class=\"n\">before</th><th scope=\"col\" class=\"n\">after</th><th "
         "scope=\"col\" class=\"n\">delta</th><th scope=\"col\" "
         "class=\"n\">change %</th><th scope=\"col\" class=\"n\">share "
         "pts</th><th scope=\"col\">"
      << swatch_html(change_fill(change_kind::unchanged)) << "both, "
      << swatch_html(change_fill(change_kind::grown)) << "grown (vermillion), "
      << swatch_html(change_fill(change_kind::removed))
      << "shrunk (dashed outline)</th></tr></thead><tbody>\n";
  // The rows go RAM, ROM, segments, then searches, in the comparison's order.
  change_row(c, c.ram, now.number("ram.total"), out);
  change_row(c, c.rom, now.number("rom.total"), out);
  for (std::size_t i = 0; i < c.segments.size(); ++i) {
    change_row(c, c.segments[i],
               now.number("segments." + std::to_string(i) + ".total"), out);
  }
  // Every search row is measured against the new build's ROM used.
  const double rom_after = now.number("rom.used");
  for (const figure_change& search : c.searches) {
    change_row(c, search, rom_after, out);
  }
  out << "</tbody></table></section>\n";
}

// The fill of each search of `doc`: that of its row in the comparison,
// which pairs the searches of both builds by their text.
std::vector<std::size_t> comparison_colours(const figure_source& doc,
                                            const build_comparison& c) {
  // Each of the document's searches gets the index of the first comparison row with the same name
  // that no earlier search took.
  std::vector<std::size_t> colours;
  // Marks taken rows, so searches with the same text pair up in order: names ["A","B","A"] against
  // rows ["A","A","B"] give [0, 2, 1].
  std::vector<bool> taken(c.searches.size(), false);
  const json* searches = doc.at("searches");
  const std::size_t count =
      searches != nullptr && searches->is_array() ? searches->size() : 0;
  for (std::size_t i = 0; i < count; ++i) {
    const json* text = doc.at("searches." + std::to_string(i) + ".text");
    const std::string name =
        text != nullptr && text->is_string()
            ? std::string(search_name(text->get<std::string>()))
            : std::string();
    // Scans for the first row that is free and has the same name.
    std::size_t k = 0;
    while (k < c.searches.size() &&
           (taken[k] || c.searches[k].search != name)) {
      ++k;
    }
    if (k < c.searches.size()) taken[k] = true;
    // A search with no matching row gets `c.searches.size()`, an index past every compared search.
    colours.push_back(k);
  }
  return colours;
}

void write_change_searches(const build_pair& builds, std::ostream& out) {
  const figure_source base(builds.base_document, "");
  const figure_source now(builds.new_document, "");
  const std::vector<std::size_t> base_colours =
      comparison_colours(base, builds.comparison);
  const std::vector<std::size_t> new_colours =
      comparison_colours(now, builds.comparison);
  // Both bars share the larger ROM used, so their lengths compare directly.
  const double scale =
      std::max(base.number("rom.used"), now.number("rom.used"));
  out << "<section id=\"searches\" aria-labelledby=\"searches-h\"><h2 "
         "id=\"searches-h\">Program breakdown by search, before and after</h2>"
         "\n<p>The ROM used of each build on the same scale, split by search "
         "(a search has the same fill in both), then not counted again and "
         "unmatched.</p><h3>Before</h3>"
      << stacked_bar_svg(search_parts(base, &base_colours), scale,
                         "Base build by search")
      << "<h3>After</h3>"
      << stacked_bar_svg(search_parts(now, &new_colours), scale,
                         "New build by search")
      << "</section>\n";
}

void write_changes_table(const build_pair& builds, const page_options& options,
                         std::ostream& out) {
  // The table lists `comparison.sections` in the order the comparison gives them.
  const build_comparison& c = builds.comparison;
  out << "<section id=\"changes\" aria-labelledby=\"changes-h\"><h2 "
         "id=\"changes-h\">Sections that changed, largest change first</h2>\n";
  // With no changed sections, no table or filter is written; the explanations below still are.
  if (c.sections.empty()) {
    out << "<p>No placed section changed.</p>";
  } else {
    table_filter("change-table", out);
    out << "<table class=\"sortable\" id=\"change-table\"><thead><tr><th "
           "scope=\"col\"><button type=\"button\">section</button></th><th "
           "scope=\"col\"><button type=\"button\">where</button></th><th "
           "scope=\"col\"><button type=\"button\">change</button></th><th "
           "scope=\"col\" class=\"n\"><button "
           "type=\"button\">before</button></th><th scope=\"col\" "
           "class=\"n\"><button type=\"button\">after</button></th><th "
           "scope=\"col\" class=\"n\"><button "
           "type=\"button\">delta</button></th></tr></thead><tbody>\n";
    // Only the first `options.max_rows` changes get rows.
    const std::size_t shown = std::min(c.sections.size(), options.max_rows);
    for (std::size_t k = 0; k < shown; ++k) {
      const section_change& s = c.sections[k];
      const std::string at = "sections." + std::to_string(k);
      // The kind as text: "grown", "shrunk" and "added" get their own marks, and any other text is
      // drawn as removed.
      const std::string kind = s.kind();
      // Picks the swatch fill that matches the kind text.
      const change_kind mark = kind == "grown"    ? change_kind::grown
                               : kind == "shrunk" ? change_kind::shrunk
                               : kind == "added"  ? change_kind::added
                                                  : change_kind::removed;
      // Sort keys use -1 for a side missing from one build, so added and removed sections sort
      // below a real size of 0. A delta of 0 or below gets the "fell" class.
      out << "<tr><td class=\"name\">" << code(s.name) << "</td><td>"
          << markup_text(where_text(s)) << "</td><td>"
          << swatch_html(change_fill(mark)) << kind << "</td><td class=\"n\" "
          << "data-v=\"" << fixed_text(s.in_base ? s.before : -1, 3) << "\">"
          << compare_data(at + ".before", s.in_base ? s.before : kMissing,
                          kExact)
          << "</td><td class=\"n\" data-v=\""
          << fixed_text(s.in_new ? s.after : -1, 3) << "\">"
          << compare_data(at + ".after", s.in_new ? s.after : kMissing, kExact)
          << "</td><td class=\"n " << (s.delta() > 0 ? "grew" : "fell")
          << "\" data-v=\"" << fixed_text(s.delta(), 3) << "\">"
          << signed_data(at + ".delta", s.delta()) << "</td></tr>\n";
    }
    out << "</tbody></table>";
    // The unlisted changes are summed by their deltas and shown with their sign.
    if (shown < c.sections.size()) {
      double rest = 0;
      for (std::size_t k = shown; k < c.sections.size(); ++k) {
        rest += c.sections[k].delta();
      }
      out << "<p>" << c.sections.size() - shown
          << " smaller changes not listed, " << signed_bytes(rest)
          << " bytes together.</p>";
    }
  }
  // The closing paragraph gives the comparison's own account of the ROM and RAM changes.
  out << "<p>" << markup_text(rom_explained(c)) << "<br>"
      << markup_text(ram_explained(c)) << "</p></section>\n";
}

}  // namespace

// Writes the report of one build: header and nav, then findings, usage, searches, map, treemap,
// EEPROM, budget, the largest sections, and the symbols and files tables, in the same order as the
// nav.
void write_build_page(const json& document, const memory_picture& picture,
                      const page_options& options, std::ostream& out) {
  const figure_source doc(document, "");
  const std::string map = input_text(doc, "inputs.map");
  page_start("Memory report: " + map, options, out);
  out << "<header><h1>Memory report</h1>\n<p>Type "
      << code(input_text(doc, "inputs.type")) << ", memory definition "
      << code(input_text(doc, "inputs.memory_definition")) << ", map "
      << code(map);
  const std::string eep = input_text(doc, "inputs.eeprom_project");
  if (!eep.empty()) out << ", EEPROM project " << code(eep);
  const std::string elf = input_text(doc, "inputs.elf");
  if (!elf.empty()) out << ", image " << code(elf);
  out << ".</p>\n";
  // These five sections are always written; the rest of the nav is added under the same tests that
  // decide whether each section is written.
  std::vector<std::pair<const char*, const char*>> parts = {
      {"findings", "Findings"},
      {"usage", "RAM and ROM"},
      {"searches", "Searches"},
      {"map", "Memory map"},
      {"treemap", "Treemap"}};
  // Same test as in `write_eeprom`, so the link appears only when that section does.
  const json* eeprom = doc.at("eeprom_project");
  if (eeprom != nullptr && eeprom->is_object()) {
    parts.push_back({"eeprom", "EEPROM"});
  }
  if (options.budget != nullptr) parts.push_back({"budget", "Budget"});
  parts.push_back({"sections", "Largest sections"});
  if (picture.has_symbols) parts.push_back({"symbols", "Symbols"});
  if (picture.has_files) parts.push_back({"files", "Files"});
  nav(parts, out);
  out << "</header>\n<main>\n";
  // Figures here use no prefix, since the page shows a single document.
  write_findings(audit_findings(doc), "Findings", out);
  write_usage(doc, out);
  write_searches(doc, options, out);
  write_map(picture, nullptr, "Memory map of " + map, out);
  write_treemap(picture, nullptr, out);
  write_eeprom(doc, out);
  write_budget(options.budget, out);
  write_sections_table(doc, picture, options, out);
  if (picture.has_symbols) write_parts_table(picture, true, options, out);
  if (picture.has_files) write_parts_table(picture, false, options, out);
  // The summary embedded in the page leaves out the document's long lists.
  page_end(summary_of(document), options, out);
}

// Builds the map marks of the new build: each new section's earlier size and change kind, and the
// base sections that are gone.
map_changes changes_for_map(const build_pair& builds) {
  map_changes changes;
  // One mark per section of the new picture, indexed like `new_picture.sections`.
  changes.sections.assign(builds.new_picture.sections.size(), section_mark{});
  for (std::size_t i = 0; i < changes.sections.size(); ++i) {
    changes.sections[i].before = builds.new_picture.sections[i].bytes();
  }
  // Only sections listed in the comparison change their marks; all others keep the mark set above.
  for (const section_change& s : builds.comparison.sections) {
    // A section absent from the new build is copied from the base picture into `removed`, when its
    // index is in range, and needs no mark.
    if (!s.in_new) {
      if (s.base_index < builds.base_picture.sections.size()) {
        changes.removed.push_back(builds.base_picture.sections[s.base_index]);
      }
      continue;
    }
    // An index outside the new picture is skipped, not marked.
    if (s.new_index >= changes.sections.size()) continue;
    section_mark& mark = changes.sections[s.new_index];
    mark.before = s.before;
    // Not in the base means added; a larger size means grown; anything else means shrunk.
    mark.kind = !s.in_base           ? change_kind::added
                : s.after > s.before ? change_kind::grown
                                     : change_kind::shrunk;
  }
  return changes;
}

// Writes the change page: findings of the new build, budget, compared figures, both search bars,
// the new build's map and treemap marked with the changes, and the changed sections table.
void write_change_page(const build_pair& builds, const page_options& options,
                       std::ostream& out) {
  const build_comparison& c = builds.comparison;
  page_start("Memory change: " + c.base_map + " -> " + c.new_map, options, out);
  out << "<header><h1>Memory change</h1>\n<p>From the base build "
      << code(c.base_map) << " (" << code(c.base_document)
      << ") to the new build " << code(c.new_map) << " ("
      << code(c.new_document) << ").</p>\n";
  // Here the budget comes directly after the findings, both in the nav and in the body.
  std::vector<std::pair<const char*, const char*>> parts = {
      {"findings", "Findings"}};
  // The budget link appears only when a budget was checked, as its section does.
  if (options.budget != nullptr) parts.push_back({"budget", "Budget"});
  parts.insert(parts.end(), {{"usage", "Figures"},
                             {"searches", "Searches"},
                             {"map", "Memory map"},
                             {"treemap", "Treemap"},
                             {"changes", "Changed sections"}});
  nav(parts, out);
  out << "</header>\n<main>\n";
  // The findings read the new document with the prefix "new:", so their `data-figure` paths name
  // that build.
  write_findings(audit_findings(figure_source(builds.new_document, "new:")),
                 "Findings in the new build", out);
  write_budget(options.budget, out);
  write_change_figures(builds, out);
  write_change_searches(builds, out);
  // One set of marks serves both the map and the treemap.
  const map_changes changes = changes_for_map(builds);
  write_map(
      builds.new_picture, &changes,
      "Memory map of " + c.new_map + " with the changes from " + c.base_map,
      out);
  write_treemap(builds.new_picture, &changes, out);
  write_changes_table(builds, options, out);
  // The embedded summary holds both documents, under "base" and "new".
  json summary = {{"base", summary_of(builds.base_document)},
                  {"new", summary_of(builds.new_document)}};
  page_end(summary, options, out);
}

}  // namespace morvek
