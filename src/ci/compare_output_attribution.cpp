/*
 * Prints the symbols and files whose size changed between two builds, as text, markdown or JSON.
 * lists_of pairs the comparison's program and memory lists with their names. Each printer then
 * walks the two symbol lists and the two file lists in that order: first the rows for each list's
 * largest changes, then one totals line per list.
 */
#include "ci/compare_output_attribution.h"

#include <iomanip>
#include <string>

#include "ci/compare_output_parts.h"
#include "ci/export_document.h"

namespace morvek {

using json = nlohmann::ordered_json;

namespace {

// `changes` points into the comparison, so the comparison must outlive this list.
struct part_list {
  const char* list;  // "program" or "memory"
  const part_changes* changes;
};

// The symbols and the files of both lists, program first.
struct part_lists {
  part_list symbols[2];
  part_list files[2];
};

// The program list is index 0 and memory is index 1, and the printers keep that order for both
// rows and totals.
part_lists lists_of(const attribution_comparison& comparison) {
  return {{{"program", &comparison.program_symbols},
           {"memory", &comparison.memory_symbols}},
          {{"program", &comparison.program_files},
           {"memory", &comparison.memory_files}}};
}

// Keeps only what follows the last '/': "src/a/b.c" gives "b.c", and a path without a slash is
// returned whole.
std::string base_name(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Any list other than "program" is described as a memory area.
std::string place_text(const part_change& change) {
  return change.list == "program"
             ? "program, segment " + std::to_string(change.area_index)
             : "memory, area " + std::to_string(change.area_index);
}

// A part missing from the base build has no before size, so it shows "-"; after_of does the same
// for the new build.
std::string before_of(const part_change& change) {
  return change.in_base ? bytes_text(change.before) : "-";
}
std::string after_of(const part_change& change) {
  return change.in_new ? bytes_text(change.after) : "-";
}

// "+1160 = 2 grown +1060, ...; 3 more not shown +16"
std::string totals_text(const part_changes& changes) {
  // The clause about parts not shown is left out when their count is zero.
  std::string text = list_text(changes.totals);
  if (changes.not_shown != 0) {
    text += "; " + std::to_string(changes.not_shown) + " more not shown " +
            signed_bytes(changes.not_shown_delta);
  }
  return text;
}

void text_block(const char* title, const char* column, bool symbols,
                const part_list (&lists)[2], std::ostream& out) {
  // Width 12 right-aligns delta, before and after in columns; the name comes after them unpadded,
  // so a long name can't push the numbers out of line.
  out << "\n" << title << " that changed, largest change first:\n";
  out << std::setw(12) << "delta" << std::setw(12) << "before" << std::setw(12)
      << "after"
      << "  " << column << "\n";
  for (const part_list& list : lists) {
    for (const part_change& change : list.changes->largest) {
      out << std::setw(12) << signed_bytes(change.delta()) << std::setw(12)
          << before_of(change) << std::setw(12) << after_of(change) << "  "
          << printable(change.name) << " (";
      // A symbol row names its section, its place and, when known, its file's base name; a file
      // row names only its list.
      if (symbols) {
        out << printable(change.section) << ", " << place_text(change);
        if (!change.file.empty())
          out << ", " << printable(base_name(change.file));
      } else {
        out << change.list;
      }
      out << ") " << change.kind() << "\n";
    }
  }
  // The totals come after all the rows, one line per list, e.g. "program symbols +1160 = ...".
  for (const part_list& list : lists) {
    out << list.list << " " << column << "s " << totals_text(*list.changes)
        << "\n";
  }
}

void markdown_block(const char* title, bool symbols,
                    const part_list (&lists)[2], std::ostream& out) {
  out << "\n**" << title << " that changed**, largest change first\n\n";
  if (symbols) {
    out << "| symbol | section | file | before | after | delta |\n";
    out << "|---|---|---|---:|---:|---:|\n";
  } else {
    out << "| file | in | before | after | delta |\n";
    out << "|---|---|---:|---:|---:|\n";
  }
  for (const part_list& list : lists) {
    for (const part_change& change : list.changes->largest) {
      out << "| " << markdown_code(change.name) << " | ";
      if (symbols) {
        out << markdown_code(change.section) << " (" << place_text(change)
            << ") | "
            << (change.file.empty() ? std::string()
                                    : markdown_code(base_name(change.file)))
            << " | ";
      } else {
        out << change.list << " | ";
      }
      out << before_of(change) << " | " << after_of(change) << " | "
          << signed_bytes(change.delta()) << " |\n";
    }
  }
  out << "\n";
  // The first totals line ends with two spaces, a markdown line break, so both lists' totals stay
  // in one paragraph; the second line ends with a plain newline.
  const char* separator = "  \n";  // a line break inside the paragraph
  for (const part_list& list : lists) {
    out << list.list << (symbols ? " symbols " : " files ")
        << totals_text(*list.changes) << separator;
    separator = "\n";
  }
}

json totals_json(const list_change& totals) {
  const auto part = [](std::size_t count, double bytes) {
    return json{{"count", count}, {"bytes", json_bytes(bytes)}};
  };
  return {{"delta", json_bytes(totals.delta)},
          {"grown", part(totals.grown_count, totals.grown)},
          {"shrunk", part(totals.shrunk_count, totals.shrunk)},
          {"added", part(totals.added_count, totals.added)},
          {"removed", part(totals.removed_count, totals.removed)}};
}

json changes_json(const part_changes& changes, bool symbols) {
  json result = totals_json(changes.totals);
  json list = json::array();
  for (const part_change& change : changes.largest) {
    json entry;
    // A symbol entry gives its name, its file (null when unknown), its section and its area. A
    // file entry gives only the file, under "file".
    if (symbols) {
      entry["name"] = change.name;
      entry["file"] = change.file.empty() ? json(nullptr) : json(change.file);
      entry["section"] = change.section;
      entry["area_index"] = change.area_index;
    } else {
      entry["file"] = change.name;
    }
    entry["change"] = change.kind();
    // The side where the part is missing is null rather than zero, so a reader can tell an added
    // or removed part from an empty one.
    entry["before"] =
        change.in_base ? json_bytes(change.before) : json(nullptr);
    entry["after"] = change.in_new ? json_bytes(change.after) : json(nullptr);
    entry["delta"] = json_bytes(change.delta());
    list.push_back(std::move(entry));
  }
  result["changes"] = std::move(list);
  // The parts left out of `largest` are still reported: their count and summed delta go under
  // "not_shown".
  result["not_shown"] = {{"count", changes.not_shown},
                         {"delta", json_bytes(changes.not_shown_delta)}};
  return result;
}

}  // namespace

void print_text_attribution(const attribution_comparison& comparison,
                            std::ostream& out) {
  if (!comparison.available) return;
  const part_lists lists = lists_of(comparison);
  text_block("Symbols", "symbol", true, lists.symbols, out);
  text_block("Files", "file", false, lists.files, out);
}

void print_markdown_attribution(const attribution_comparison& comparison,
                                std::ostream& out) {
  if (!comparison.available) return;
  const part_lists lists = lists_of(comparison);
  markdown_block("Symbols", true, lists.symbols, out);
  markdown_block("Files", false, lists.files, out);
}

void add_json_attribution(const attribution_comparison& comparison,
                          json& document) {
  if (!comparison.available) return;
  // Both objects repeat the comparison's `top` next to the program and memory lists.
  document["symbols"] = {
      {"top", comparison.top},
      {"program", changes_json(comparison.program_symbols, true)},
      {"memory", changes_json(comparison.memory_symbols, true)}};
  document["files"] = {
      {"top", comparison.top},
      {"program", changes_json(comparison.program_files, false)},
      {"memory", changes_json(comparison.memory_files, false)}};
}

}  // namespace morvek
