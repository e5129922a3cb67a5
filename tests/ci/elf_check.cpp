// Checks morvek-ci's image figures against what binutils prints for the same
// image (see images/check_firmware.cmake):
//
//   elf_check symbols DOC NM SYMBOLS SECTIONS UNITS
//     every section's symbols and files add up to its size; every symbol's
//     size is the one `nm -S` gives; every sized function and object that
//     `readelf -sW` puts in a matched section is listed; every file is a
//     compile unit of `readelf --debug-dump=info`, and a unit with one code
//     range holds exactly that many bytes of its section;
//   elf_check growth COMPARISON (symbol|file):NAME=CHANGE ...
//     the comparison lists each named change (CHANGE: added, removed, grown,
//     shrunk, or a signed delta); its symbol and file totals add up to the
//     section changes;
//   elf_check nodebug DOC   files come from the symbol table's file symbols;
//   elf_check stripped DOC  each section is one "[no symbol table]" entry;
//   elf_check csv DOC SYMBOLS FILES  the CSV tables of symbols and files
//     (export --table) add up to the attributed sections' sizes.
//
// Prints each failure and exits 1 when there is one.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

// Failure count for the whole run; main turns any nonzero count into exit status 1.
int failures = 0;

// Records a failure and keeps going, so one run reports every mismatch rather than stopping at the
// first.
void fail(const std::string& what) {
  std::cout << "FAIL: " << what << "\n";
  ++failures;
}

// An unreadable file counts as a failure and yields no lines, so the checks that read it then see
// nothing.
std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream file(path);
  if (!file) fail("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Splits on whitespace, so runs of spaces in readelf and nm columns give no empty fields.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> result;
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

// Parses without exceptions: malformed input gives a discarded value, is recorded as a failure,
// and is returned to the caller anyway.
json read_json(const std::string& path) {
  std::ifstream file(path);
  const json document = json::parse(file, nullptr, false);
  if (document.is_discarded()) fail(path + " is no JSON document");
  return document;
}

// Base-16 parse of readelf and nm columns, which print hex without a prefix; text that is not hex
// gives 0.
std::uint64_t hex(const std::string& text) {
  return std::strtoull(text.c_str(), nullptr, 16);
}

// The text after the last ": " of a readelf attribute line.
std::string attribute_value(const std::string& line) {
  // Taking the last ": " skips any earlier colon-separated part of the line; a line without one
  // gives an empty value.
  const std::size_t colon = line.rfind(": ");
  return colon == std::string::npos ? std::string() : line.substr(colon + 2);
}

// One compile unit: its file path, the low address of its code, and the high_pc value, which is
// stored as a length; has_length is set only when a high_pc attribute was seen.
struct unit {
  std::string file;
  bool has_length = false;
  std::uint64_t low = 0;
  std::uint64_t length = 0;
};

// Each "Abbrev Number" line starts a new debug entry, and only compile-unit entries open a unit,
// so attribute lines of child entries are skipped until the next compile unit.
std::vector<unit> read_units(const std::string& path) {
  std::vector<unit> units;
  bool in_unit = false;
  std::string directory;
  for (const std::string& line : lines_of(path)) {
    if (line.find("Abbrev Number") != std::string::npos) {
      in_unit = line.find("DW_TAG_compile_unit") != std::string::npos;
      if (in_unit) units.emplace_back();
      continue;
    }
    if (!in_unit) continue;
    // units is never empty here, because in_unit becomes true only right after emplace_back.
    unit& current = units.back();
    const std::string value = attribute_value(line);
    if (line.find("DW_AT_name") != std::string::npos) current.file = value;
    // A relative DW_AT_name gets the compile directory prepended; this happens only when the name
    // came earlier in the unit, and absolute names are kept as they are.
    if (line.find("DW_AT_comp_dir") != std::string::npos) {
      if (!current.file.empty() && current.file[0] != '/') {
        current.file = value + "/" + current.file;
      }
    }
    if (line.find("DW_AT_low_pc") != std::string::npos)
      current.low = hex(value);
    if (line.find("DW_AT_high_pc") != std::string::npos) {
      current.has_length = true;
      current.length = hex(value);
    }
  }
  return units;
}

// One section header: its name, its start address, and its size in bytes.
struct section {
  std::string name;
  std::uint64_t address = 0;
  std::uint64_t size = 0;
};

// readelf -SW: "  [ 1] .text  PROGBITS  08000010 001010 000114 00  AX  0   0 4"
std::map<std::size_t, section> read_sections(const std::string& path) {
  std::map<std::size_t, section> sections;
  for (std::string line : lines_of(path)) {
    const std::size_t open = line.find('[');
    const std::size_t close = line.find(']');
    if (open == std::string::npos || close == std::string::npos) continue;
    const std::string index = line.substr(open + 1, close - open - 1);
    // Keeps only numeric indexes (with readelf's padding spaces), so the "[Nr]" header line is
    // skipped.
    if (index.find_first_not_of(" 0123456789") != std::string::npos) continue;
    // After "]" the fields are name, type, address, offset and size; in the example, address
    // 08000010 and size 000114, that is 276 bytes.
    const std::vector<std::string> fields = words(line.substr(close + 1));
    if (fields.size() < 5) continue;
    sections[std::stoul(index)] = {fields[0], hex(fields[2]), hex(fields[4])};
  }
  return sections;
}

// Adds the "size" fields of a JSON array of symbol or file entries.
std::uint64_t sum_sizes(const json& entries) {
  std::uint64_t sum = 0;
  for (const json& entry : entries) sum += entry["size"].get<std::uint64_t>();
  return sum;
}

// args: export document, nm -S output, readelf -sW symbols, readelf -SW sections, readelf
// debug-info dump.
void check_symbols(const std::vector<std::string>& args) {
  const json document = read_json(args[0]);
  // nm -S lines with a size have four fields (address, size, type, name); a name can appear more
  // than once with different sizes, so every size it has is kept.
  std::map<std::string, std::set<std::uint64_t>> nm_sizes;
  for (const std::string& line : lines_of(args[1])) {
    const std::vector<std::string> fields = words(line);
    if (fields.size() == 4) nm_sizes[fields[3]].insert(hex(fields[1]));
  }
  const std::map<std::size_t, section> sections = read_sections(args[3]);
  const std::vector<unit> units = read_units(args[4]);
  std::set<std::string> unit_files;
  for (const unit& u : units) unit_files.insert(u.file);

  // The names listed in each image section.
  std::map<std::string, std::set<std::string>> listed;
  std::size_t attributed = 0;
  for (const json& entry : document["sections"]) {
    const std::string where = entry["name"].get<std::string>();
    // Sections without a symbols list were not attributed and are not checked at all.
    if (entry["symbols"].is_null()) continue;
    ++attributed;
    const std::uint64_t size = entry["size"].get<std::uint64_t>();
    if (sum_sizes(entry["symbols"]) != size) {
      fail(where + ": symbols add up to " +
           std::to_string(sum_sizes(entry["symbols"])) + ", not " +
           std::to_string(size));
    }
    if (sum_sizes(entry["files"]) != size) {
      fail(where + ": files add up to " +
           std::to_string(sum_sizes(entry["files"])) + ", not " +
           std::to_string(size));
    }
    // An entry without a string image_section is filed under the empty name, which matches no
    // readelf section.
    const std::string image_section =
        entry["image_section"].is_string()
            ? entry["image_section"].get<std::string>()
            : "";
    for (const json& symbol : entry["symbols"]) {
      // Remainder entries are not real symbols and have no nm line to compare against.
      if (symbol["kind"] == "remainder") continue;
      std::vector<std::string> names{symbol["name"].get<std::string>()};
      // Each alias must also appear in nm with the same size as the symbol it aliases.
      for (const json& alias : symbol["aliases"]) names.push_back(alias);
      for (const std::string& name : names) {
        listed[image_section].insert(name);
        const auto found = nm_sizes.find(name);
        if (found == nm_sizes.end() ||
            found->second.count(symbol["size"].get<std::uint64_t>()) == 0) {
          fail(where + ": nm -S gives " + name + " no size of " +
               symbol["size"].dump());
        }
      }
    }
    for (const json& file : entry["files"]) {
      const std::string name = file["file"];
      // "[unknown]" marks bytes with no file and is exempt from the compile-unit check.
      if (name != "[unknown]" && unit_files.count(name) == 0) {
        fail(where + ": " + name + " is no compile unit");
      }
    }
    // A unit whose code is one range holds exactly its length in the image
    // section that holds that range.
    for (const unit& u : units) {
      // Units without high_pc, or with zero length, have no single range to compare and are
      // skipped.
      if (!u.has_length || u.length == 0) continue;
      for (const auto& s : sections) {
        // Only the section whose [address, address + size) range contains the unit's low address
        // is compared.
        if (s.second.name != image_section || u.low < s.second.address ||
            u.low >= s.second.address + s.second.size) {
          continue;
        }
        std::uint64_t bytes = 0;
        for (const json& file : entry["files"]) {
          // If the unit's file is not listed, bytes stays 0, and since the length is nonzero this
          // is reported as a failure.
          if (file["file"] == u.file) bytes = file["size"];
        }
        if (bytes != u.length) {
          fail(where + ": " + u.file + " holds " + std::to_string(bytes) +
               " bytes, its unit's code " + std::to_string(u.length));
        }
      }
    }
  }
  // Guards against a document where nothing was attributed, which would otherwise pass every check
  // above.
  if (attributed == 0) fail("no section has symbols");

  // readelf -sW: "  31: 08000035    20 FUNC    GLOBAL DEFAULT    1 global_b"
  for (const std::string& line : lines_of(args[2])) {
    const std::vector<std::string> fields = words(line);
    // Keeps sized FUNC and OBJECT symbols whose Ndx column is a section number; UND, ABS and COM
    // entries are not numeric.
    if (fields.size() != 8 || (fields[3] != "FUNC" && fields[3] != "OBJECT") ||
        fields[2] == "0" ||
        fields[6].find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    const auto in = sections.find(std::stoul(fields[6]));
    // Symbols in sections the document did not attribute are not required to be listed.
    if (in == sections.end() || listed.count(in->second.name) == 0) continue;
    if (listed[in->second.name].count(fields[7]) == 0) {
      fail(fields[7] + " of " + in->second.name + " is not listed");
    }
  }
}

// The entries of a comparison's "symbols" or "files" part, both lists.
void check_totals(const json& comparison, const char* part) {
  // Both lists are checked the same way, and each must match its own explained section delta.
  for (const char* list : {"program", "memory"}) {
    const json& totals = comparison[part][list];
    const double sections = comparison["explained"][list]["delta"];
    // The running sum starts from the changes not shown and adds every listed change; both it and
    // the stated total must equal the section delta exactly, with no tolerance.
    double listed = totals["not_shown"]["delta"];
    for (const json& change : totals["changes"])
      listed += change["delta"].get<double>();
    if (totals["delta"].get<double>() != sections || listed != sections) {
      fail(std::string(part) + " of " + list + " add up to " +
           totals["delta"].dump() + " (listed " + std::to_string(listed) +
           "), the sections to " + std::to_string(sections));
    }
  }
}

// args[0] is the comparison document; each further argument is PART:NAME=CHANGE.
void check_growth(const std::vector<std::string>& args) {
  const json comparison = read_json(args[0]);
  if (!comparison["symbols"].is_object() || !comparison["files"].is_object()) {
    fail("the comparison has no symbols or files");
    return;
  }
  check_totals(comparison, "symbols");
  check_totals(comparison, "files");
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& expected = args[i];
    const std::size_t colon = expected.find(':');
    const std::size_t equals = expected.find('=');
    // Any prefix other than "file" is treated as a symbol expectation.
    const std::string part =
        expected.substr(0, colon) == "file" ? "files" : "symbols";
    const std::string name = expected.substr(colon + 1, equals - colon - 1);
    const std::string change = expected.substr(equals + 1);
    bool found = false;
    for (const char* list : {"program", "memory"}) {
      for (const json& entry : comparison[part][list]["changes"]) {
        const std::string shown = part == "files"
                                      ? entry["file"].get<std::string>()
                                      : entry["name"].get<std::string>();
        // A file matches by path suffix, so "tables.c" matches a listed "src/tables.c"; a symbol
        // must match exactly.
        const bool named = part == "files"
                               ? shown.size() >= name.size() &&
                                     shown.compare(shown.size() - name.size(),
                                                   name.size(), name) == 0
                               : shown == name;
        if (!named) continue;
        // Builds the signed text the expectation may use: a delta of 12 becomes "+12" and -8 stays
        // "-8".
        const std::string delta =
            (entry["delta"].get<double>() > 0 ? "+" : "") +
            entry["delta"].dump();
        // Either the change word (added, grown and so on) or the signed delta satisfies the
        // expectation; any matching entry in either list counts.
        if (entry["change"] == change || delta == change) found = true;
      }
    }
    if (!found) fail(expected + " is not in the comparison");
  }
}

// For an image without debug info, no listed file may contain a "/", and table_reads must be
// attributed to tables.c.
void check_nodebug(const std::vector<std::string>& args) {
  const json document = read_json(args[0]);
  if (document["audit"]["image"]["debug_info"] != false)
    fail("debug_info is not false");
  bool local_found = false;
  for (const json& entry : document["sections"]) {
    if (entry["files"].is_null()) continue;
    for (const json& file : entry["files"]) {
      const std::string name = file["file"];
      if (name != "[unknown]" && name.find('/') != std::string::npos) {
        fail("file " + name + " is not a file symbol's name");
      }
    }
    for (const json& symbol : entry["symbols"]) {
      // table_reads is a symbol of the checked image whose attribution is expected to come from
      // the file symbol tables.c.
      if (symbol["name"] == "table_reads") {
        local_found = true;
        if (symbol["file"] != "tables.c")
          fail("table_reads is not in tables.c");
      }
    }
  }
  if (!local_found) fail("table_reads is not listed");
}

// For a stripped image, symbol_table must be false and each attributed section must be one
// placeholder entry.
void check_stripped(const std::vector<std::string>& args) {
  const json document = read_json(args[0]);
  if (document["audit"]["image"]["symbol_table"] != false)
    fail("symbol_table is not false");
  std::size_t attributed = 0;
  for (const json& entry : document["sections"]) {
    if (entry["symbols"].is_null()) continue;
    ++attributed;
    // The single entry must be named "[no symbol table]" and cover the whole section size.
    if (entry["symbols"].size() != 1 ||
        entry["symbols"][0]["name"] != "[no symbol table]" ||
        entry["symbols"][0]["size"] != entry["size"]) {
      fail(entry["name"].get<std::string>() +
           " is not one [no symbol table] entry");
    }
  }
  if (attributed == 0) fail("no section matched");
}

// The sum of the `column`-th field of a CSV table's rows (no quoted fields).
std::uint64_t column_sum(const std::string& path, std::size_t column,
                         const std::string& header) {
  const std::vector<std::string> lines = lines_of(path);
  // A header mismatch is recorded, but the rows are still summed so that the total check can also
  // report.
  if (lines.empty() || lines[0] != header) fail(path + ": header differs");
  std::uint64_t sum = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Starts with one empty field, so a row with n commas gives n + 1 fields; "a,b,3" gives {"a",
    // "b", "3"}.
    std::vector<std::string> fields(1);
    for (const char c : lines[i]) {
      if (c == ',') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    if (fields.size() <= column) {
      fail(path + ": short row " + lines[i]);
      continue;
    }
    sum += std::stoull(fields[column]);
  }
  return sum;
}

// Both CSV tables must add up to the total size of the sections the document attributed.
void check_csv(const std::vector<std::string>& args) {
  const json document = read_json(args[0]);
  std::uint64_t attributed = 0;
  for (const json& entry : document["sections"]) {
    if (!entry["symbols"].is_null())
      attributed += entry["size"].get<std::uint64_t>();
  }
  // Column 8 of the symbols table is "size" (counted from 0 in the header below); column 5 of the
  // files table is also "size".
  const std::uint64_t symbols = column_sum(
      args[1], 8,
      "section,section_address_hex,list,area_index,symbol,kind,address,"
      "address_hex,size,file,aliases");
  const std::uint64_t files = column_sum(
      args[2], 5, "section,section_address_hex,list,area_index,file,size");
  if (symbols != attributed || files != attributed) {
    fail("the CSV tables add up to " + std::to_string(symbols) + " and " +
         std::to_string(files) + ", the sections to " +
         std::to_string(attributed));
  }
}

}  // namespace

// Exit status 2 for usage errors, 1 when any check failed, and 0 otherwise.
int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // symbols needs exactly five operands after the mode word; growth needs at least the comparison
  // path.
  if (args.size() >= 2 && args[0] == "symbols" && args.size() == 6) {
    check_symbols({args.begin() + 1, args.end()});
  } else if (args.size() >= 2 && args[0] == "growth") {
    check_growth({args.begin() + 1, args.end()});
  } else if (args.size() == 2 && args[0] == "nodebug") {
    check_nodebug({args.begin() + 1, args.end()});
  } else if (args.size() == 2 && args[0] == "stripped") {
    check_stripped({args.begin() + 1, args.end()});
  } else if (args.size() == 4 && args[0] == "csv") {
    check_csv({args.begin() + 1, args.end()});
  } else {
    std::cout << "usage: elf_check symbols|growth|nodebug|stripped|csv ...\n";
    return 2;
  }
  return failures == 0 ? 0 : 1;
}
