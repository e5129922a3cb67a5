/*
 * Turns a linker script or the blocks of an image into a memory definition file for Morvek.
 * plan_from_ld_script sorts each MEMORY region into PROGRAM, MEMORY or EEPROM by its name and ld
 * attributes, and keeps the names of the output sections sent to program regions. plan_from_elf
 * does the same for image blocks, joining nearby blocks of one kind. write_memory_definition takes
 * either plan and writes one line per region, with addresses masked for the chosen reader and
 * warnings where entries collide. For listing readers it adds SEARCH lines that make_searches
 * builds from plan.rom_names.
 */
#include "ci/init_memdef.h"

#include <algorithm>
#include <cstdio>

#include "ci/lint_finding.h"
#include "memdef/search_def.h"

// A definition as init writes it, for a Cortex-M script:
//   PROGRAM 0x08000000 0x00100000   // FLASH (rx), 1024 KiB
//   MEMORY  0x20000000 0x00020000   // RAM (xrw), 128 KiB
//   SEARCH  |text |isr_vector       // code

namespace morvek {

namespace {

// Lowercases only ASCII A to Z; every other byte is copied unchanged.
std::string lower_text(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// Plain substring test: the parts are lowercase, so the caller must pass an already lowered name.
bool name_has(const std::string& lower_name,
              std::initializer_list<const char*> parts) {
  for (const char* part : parts) {
    if (lower_name.find(part) != std::string::npos) return true;
  }
  return false;
}

// ld's attributes: letters before a "!" are set, letters after it are not.
void read_attributes(const std::string& attributes, bool& writable,
                     bool& executable, bool& readable) {
  // All three start false, so empty attributes read as none set; letters other than w, x and r
  // (such as "a" or "i") are ignored. Example: "wxa!ri" gives writable and executable, not
  // readable, since "r" and "i" follow the "!".
  writable = executable = readable = false;
  bool negated = false;
  for (const char c : lower_text(attributes)) {
    if (c == '!') negated = true;
    if (negated) continue;
    writable = writable || c == 'w';
    executable = executable || c == 'x';
    readable = readable || c == 'r';
  }
}

// An EEPROM name wins over any attributes; the name's ROM hint is used only when the attributes
// decide nothing. Example: "FLASH (rx)" is not writable but executable, so PROGRAM; "RAM (xrw)" is
// writable and executable, so it falls through, and "ram" holds no ROM part, so MEMORY.
memdef_keyword classify_region(const ld_region& region) {
  const std::string name = lower_text(region.name);
  if (name_has(name, {"eeprom"})) return memdef_keyword::eeprom;
  const bool rom_name = name_has(name, {"flash", "rom", "text", "code"});
  bool writable = false;
  bool executable = false;
  bool readable = false;
  read_attributes(region.attributes, writable, executable, readable);
  if (writable && !executable) return memdef_keyword::memory;
  if (!writable && (executable || readable)) return memdef_keyword::program;
  return rom_name ? memdef_keyword::program : memdef_keyword::memory;
}

// The zero test keeps 0 from printing as "0 MiB". Examples: 1048576 gives "1 MiB", 131072 gives
// "128 KiB", 1000 gives "1000 bytes".
std::string size_text(std::uint64_t bytes) {
  if (bytes != 0 && bytes % (1024 * 1024) == 0) {
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
  }
  if (bytes != 0 && bytes % 1024 == 0) {
    return std::to_string(bytes / 1024) + " KiB";
  }
  return std::to_string(bytes) + " bytes";
}

// The searches init offers: the terms (as linker section names) and a none
// term for the code search, so that ".init_array" counts as a table.
struct search_kind {
  const char* what;
  std::vector<const char*> terms;
  const char* exclude;
};

// Order matters: code is built first, so the constants search sees the code search among the
// earlier ones. The code search's "_array" exclusion keeps ".init_array", which holds ".init", out
// of code.
const std::vector<search_kind>& search_kinds() {
  static const std::vector<search_kind> kinds{
      {"code",
       {".text", ".isr_vector", ".vectors", ".init", ".fini"},
       "_array"},
      {"constants and tables",
       {".rodata", ".srodata", "_array", ".ARM.ex", ".eh_frame", ".ctors",
        ".dtors"},
       nullptr},
  };
  return kinds;
}

// A name as the reader stores it: without its dot for a reader that drops
// it.
std::string stored_name(const std::string& name, const map_type_traits& type) {
  // Example: ".text" becomes "text" for a reader that strips the dot; a name without a leading dot
  // is left as it is.
  return type.strips_dot && !name.empty() && name[0] == '.' ? name.substr(1)
                                                            : name;
}

bool occurs_in_any(const std::string& term,
                   const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (name.find(term) != std::string::npos) return true;
  }
  return false;
}

struct search_line {
  std::vector<std::string> terms;  // as written, with "|" or "!"
  std::string what;
};

// A kind keeps only the terms found in some ROM name, and the kind is dropped when none is found.
// Its exclusion is added only when some name holds it.
std::vector<search_line> make_searches(const init_plan& plan,
                                       const map_type_traits& type) {
  std::vector<std::string> names;
  for (const std::string& name : plan.rom_names) {
    names.push_back(stored_name(name, type));
  }
  std::vector<search_line> lines;
  std::vector<search_def> made;
  for (const search_kind& kind : search_kinds()) {
    search_line line;
    line.what = kind.what;
    for (const char* term : kind.terms) {
      const std::string written = stored_name(term, type);
      if (occurs_in_any(written, names)) line.terms.push_back("|" + written);
    }
    if (line.terms.empty()) continue;
    if (kind.exclude != nullptr && occurs_in_any(kind.exclude, names)) {
      line.terms.push_back(std::string("!") + kind.exclude);
    }
    // A name an earlier search counts is left out of this one, so that no
    // name is counted twice (which Morvek reports as ambiguous).
    search_def search(line.terms);
    for (const std::string& name : names) {
      if (!search.matches(name)) continue;
      for (const search_def& earlier : made) {
        if (earlier.matches(name)) {
          // Excluding the whole stored name keeps that section with the earlier search that
          // already counts it.
          line.terms.push_back("!" + name);
          break;
        }
      }
    }
    // The stored search uses the final terms, with the exclusions added above, so later kinds test
    // against what this line really counts.
    made.emplace_back(line.terms);
    lines.push_back(std::move(line));
  }
  return lines;
}

// `text` and at least one blank, filled up to `width`.
std::string padded(std::string text, std::size_t width) {
  // Example: "PROGRAM" at width 8 gets one blank and "MEMORY" gets two; text at or over the width
  // still gets one blank, so the columns stay apart.
  text.append(text.size() < width ? width - text.size() : 1, ' ');
  return text;
}

}  // namespace

init_plan plan_from_ld_script(const ld_script& script,
                              const std::string& source) {
  init_plan plan;
  plan.source = source;
  std::vector<std::string> rom_regions;
  for (const ld_region& region : script.regions) {
    init_region line;
    line.keyword = classify_region(region);
    line.name = region.name;
    line.start = region.origin;
    line.length = region.length;
    // Example: region FLASH, attributes "rx", length 0x100000 gives "FLASH (rx), 1024 KiB".
    line.comment =
        region.name +
        (region.attributes.empty() ? std::string()
                                   : " (" + region.attributes + ")") +
        ", " + size_text(region.length);
    if (line.keyword == memdef_keyword::program) {
      rom_regions.push_back(region.name);
    }
    plan.regions.push_back(std::move(line));
  }
  for (const ld_output_section& section : script.sections) {
    // Only the region after ">" counts; a section with no region, or with a region not classed as
    // PROGRAM, is not a ROM name, whatever its load region.
    if (std::find(rom_regions.begin(), rom_regions.end(), section.region) !=
        rom_regions.end()) {
      plan.rom_names.push_back(section.name);
    }
  }
  return plan;
}

init_plan plan_from_elf(const std::vector<elf_block>& blocks,
                        const std::string& source) {
  init_plan plan;
  plan.source = source;
  plan.from_image = true;
  // One pass per keyword, so all PROGRAM entries come first, then MEMORY, then EEPROM, each kind
  // in block order.
  for (const memdef_keyword keyword :
       {memdef_keyword::program, memdef_keyword::memory,
        memdef_keyword::eeprom}) {
    // Starting at the current size means no entry is open yet for this keyword.
    std::size_t open = plan.regions.size();  // the entry still growing
    for (const elf_block& block : blocks) {
      const bool eeprom =
          lower_text(block.name).find("eeprom") != std::string::npos;
      const memdef_keyword kind = eeprom           ? memdef_keyword::eeprom
                                  : block.writable ? memdef_keyword::memory
                                                   : memdef_keyword::program;
      if (kind != keyword) continue;
      // Program blocks are recorded here even when their name is empty.
      if (kind == memdef_keyword::program) plan.rom_names.push_back(block.name);
      const std::string name = block.name.empty()
                                   ? "segment at " + address_text(block.address)
                                   : block.name;
      if (open < plan.regions.size()) {
        init_region& region = plan.regions[open];
        // A block joins the last entry of its kind when it starts inside it or less than 0x10000
        // past its end. Example: entry 0x08000000, length 0x4000, and a block at 0x08010000 of
        // size 0x100: 0x08010000 is below 0x08014000, so the length becomes 0x10100. A block below
        // the entry's start opens a new one.
        if (block.address >= region.start &&
            block.address < region.start + region.length + 0x10000) {
          region.length = std::max(region.length,
                                   block.address + block.size - region.start);
          region.comment += " " + name;
          continue;
        }
      }
      open = plan.regions.size();
      plan.regions.push_back(
          {keyword, name, block.address, block.size, "sections " + name});
    }
  }
  return plan;
}

std::vector<std::string> write_memory_definition(const init_plan& plan,
                                                 const map_type_traits& type,
                                                 std::ostream& out) {
  out << "// Memory definition for Morvek, written by morvek-ci init from "
      << plan.source << ".\n"
      << "// Type " << type.keyword
      << ": addresses as that reader sees them; numbers are hexadecimal.\n"
      << "// PROGRAM lines are the program segments (together the ROM), "
         "MEMORY lines\n"
      << "// the RAM areas, EEPROM lines EEPROM areas (not in the report).\n";
  if (plan.from_image) {
    out << "// The lengths are what the image uses: set them to the sizes of "
           "the part's\n"
        << "// memories, or the report shows them full.\n";
  }
  out << "\n";

  std::vector<std::string> warnings;
  struct written {
    const init_region* region;
    std::uint64_t start, end;
  };
  std::vector<written> entries;
  for (const init_region& region : plan.regions) {
    // Only the start is masked; the length is written as it stands.
    const std::uint64_t start = region.start & type.mask;
    const std::string keyword(keyword_text(region.keyword));
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, "0x%08llX 0x%08llX",
                  static_cast<unsigned long long>(start),
                  static_cast<unsigned long long>(region.length));
    std::string comment = region.comment;
    // The note records the unmasked address whenever the mask changed it.
    if (start != region.start) {
      comment += "; at " + address_text(region.start) + " in the image";
    }
    out << padded(keyword, 8) << padded(numbers, 24) << "// " << comment
        << "\n";
    // EEPROM lines are written but neither tested for collisions nor recorded.
    if (region.keyword == memdef_keyword::eeprom) continue;
    // Collisions are tested on the masked half-open ranges. If the unmasked ranges overlap as
    // well, it is a real overlap; otherwise only the mask brings them together.
    for (const written& other : entries) {
      if (start >= other.end || other.start >= start + region.length) {
        continue;
      }
      const std::string both = other.region->name + " and " + region.name;
      const std::string from = address_text(std::max(start, other.start));
      if (region.start < other.region->start + other.region->length &&
          other.region->start < region.start + region.length) {
        warnings.push_back(both + " overlap from " + from +
                           ": a section there counts for the first of them");
      } else {
        warnings.push_back(both + " fall together at " + from + " under the " +
                           type.keyword + " address mask " +
                           address_text(type.mask) +
                           ": use Orbo_mem32_unlimited, which keeps full "
                           "addresses");
      }
    }
    // The pointer refers into plan.regions, which stays unchanged while entries is used.
    entries.push_back({&region, start, start + region.length});
  }
  for (const std::string& warning : warnings) {
    out << "// Warning: " << warning << "\n";
  }

  // Types without a listing reader get no searches, only the warnings.
  if (!type.listing) return warnings;
  const std::vector<search_line> searches = make_searches(plan, type);
  if (searches.empty()) return warnings;
  out << "\n"
      << "// Searches count the ROM bytes of the sections whose names hold "
         "their terms:\n"
      << "// |x may occur, !x must not; each section counts for the first "
         "search that\n"
      << "// matches it. RAM sections are counted by no search.\n";
  for (const search_line& search : searches) {
    std::string terms;
    for (const std::string& term : search.terms) {
      // Terms are joined with one blank, as in "|.text |.isr_vector !_array".
      terms += (terms.empty() ? "" : " ") + term;
    }
    out << "SEARCH  " << padded(terms, 24) << "// " << search.what << "\n";
  }
  return warnings;
}

}  // namespace morvek
