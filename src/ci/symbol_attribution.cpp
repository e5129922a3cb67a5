/*
 * Gives the bytes of each placed section of a memory report to ELF symbols and to source files.
 * attribute_image sorts the symbol indices by section and then by symbol_before. For each matched
 * range it takes the section's run of symbols, or all the symbols when the range lies in no
 * section. attribute_range then walks the candidates with a cursor, so each byte goes to at most
 * one symbol. Gaps go to one remainder entry and, through file_finder::split, to files.
 * file_finder interns file names into one table that the result takes at the end, and the
 * per-section file lists refer to it by index.
 */
#include "ci/symbol_attribution.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace morvek {

const char* const kSectionRemainder = "[section remainder]";
const char* const kNoSymbolTable = "[no symbol table]";
const char* const kUnknownFile = "[unknown]";

namespace {

// The source file of an address: the compile units' code ranges (made
// disjoint: where two overlap, the one that starts first keeps the shared
// bytes) and their variables, then the file symbols.
class file_finder {
 public:
  // Ranges are sorted by start and trimmed against the last kept range. [0,100) and [50,150)
  // become [0,100) and [100,150), and a range that lies wholly inside a kept one is dropped. This
  // keeps the upper_bound searches valid.
  explicit file_finder(const elf_image& image) {
    for (const image_unit& unit : image.units) {
      const std::size_t file = file_named(unit.file);
      for (std::size_t i = 0; i < unit.range_starts.size(); ++i) {
        ranges_.push_back({unit.range_starts[i], unit.range_ends[i], file});
      }
      for (const std::uint64_t address : unit.variables) {
        variables_.emplace_back(address, file);
      }
    }
    std::stable_sort(ranges_.begin(), ranges_.end(),
                     [](const code_range& a, const code_range& b) {
                       return a.start < b.start;
                     });
    std::vector<code_range> disjoint;
    for (code_range range : ranges_) {
      if (!disjoint.empty())
        range.start = std::max(range.start, disjoint.back().end);
      if (range.start < range.end) disjoint.push_back(range);
    }
    ranges_ = std::move(disjoint);
    std::stable_sort(
        variables_.begin(), variables_.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const std::string& name : image.symbol_files) {
      symbol_files_.push_back(file_named(name));
    }
    // The unknown file is interned last, so it gets an index even when no unit or symbol names it.
    unknown_ = file_named(kUnknownFile);
  }

  // This moves files_ out, so it is called once, after every lookup.
  std::vector<std::string> take_files() { return std::move(files_); }

  // The lookups run in order: the code range holding the address, then a unit variable at exactly
  // that address, then the symbol's own file index, then the unknown file.
  std::size_t of_symbol(const image_symbol& symbol) const {
    const code_range* range = range_at(symbol.address);
    if (range != nullptr) return range->file;
    const auto variable =
        std::lower_bound(variables_.begin(), variables_.end(), symbol.address,
                         [](const auto& entry, std::uint64_t address) {
                           return entry.first < address;
                         });
    if (variable != variables_.end() && variable->first == symbol.address) {
      return variable->second;
    }
    if (symbol.file < symbol_files_.size()) return symbol_files_[symbol.file];
    return unknown_;
  }

  // Adds the bytes [start, end) to the files whose code ranges hold them,
  // the rest to the unknown file.
  void split(std::uint64_t start, std::uint64_t end,
             std::map<std::size_t, std::uint64_t>& sizes) const {
    // This finds the first range that ends after start. With [10,20) in file A and [30,40) in file
    // B, split(15, 35) gives A 5, unknown 10 and B 5.
    auto range =
        std::upper_bound(ranges_.begin(), ranges_.end(), start,
                         [](std::uint64_t address, const code_range& r) {
                           return address < r.end;
                         });
    while (start < end) {
      if (range == ranges_.end() || range->start >= end) {
        sizes[unknown_] += end - start;
        return;
      }
      if (range->start > start) {
        sizes[unknown_] += range->start - start;
        start = range->start;
      }
      const std::uint64_t stop = std::min(end, range->end);
      sizes[range->file] += stop - start;
      start = stop;
      ++range;
    }
  }

 private:
  struct code_range {
    std::uint64_t start;
    std::uint64_t end;
    std::size_t file;
  };

  std::size_t file_named(const std::string& name) {
    // A repeated name keeps its first index, because emplace does not overwrite.
    const auto found = index_.emplace(name, files_.size());
    if (found.second) files_.push_back(name);
    return found.first->second;
  }

  const code_range* range_at(std::uint64_t address) const {
    // The first range ending after the address holds it only if it also starts at or before it.
    const auto range = std::upper_bound(
        ranges_.begin(), ranges_.end(), address,
        [](std::uint64_t a, const code_range& r) { return a < r.end; });
    if (range == ranges_.end() || range->start > address) return nullptr;
    return &*range;
  }

  std::vector<std::string> files_;
  std::map<std::string, std::size_t> index_;
  std::vector<code_range> ranges_;
  std::vector<std::pair<std::uint64_t, std::size_t>> variables_;
  std::vector<std::size_t> symbol_files_;
  std::size_t unknown_ = 0;
};

std::size_t leading_underscores(const std::string& name) {
  const std::size_t first = name.find_first_not_of('_');
  // A name of only underscores counts every character.
  return first == std::string::npos ? name.size() : first;
}

// Address order; at one address the longer symbol first, so that it keeps
// the bytes it shares with those inside it; among aliases the one whose
// name is listed first.
bool symbol_before(const image_symbol& a, const image_symbol& b) {
  if (a.address != b.address) return a.address < b.address;
  if (a.size != b.size) return a.size > b.size;
  // Among equal address and size, lower binding_rank comes first, then fewer leading underscores,
  // then the name.
  return std::make_tuple(a.binding_rank, leading_underscores(a.name), a.name) <
         std::make_tuple(b.binding_rank, leading_underscores(b.name), b.name);
}

using symbol_run = std::pair<std::vector<std::size_t>::const_iterator,
                             std::vector<std::size_t>::const_iterator>;

// Gives the bytes [base, base + size) to the symbols of `candidates` (in
// symbol_before order) and to files. A symbol that starts before `base`
// gives it none of its bytes.
section_attribution attribute_range(const elf_image& image,
                                    symbol_run candidates, std::uint64_t base,
                                    std::uint64_t size,
                                    std::uint32_t placed_address,
                                    const file_finder& files) {
  section_attribution result;
  std::map<std::size_t, std::uint64_t> file_sizes;
  const std::uint64_t end = base + size;
  std::uint64_t cursor = base;
  std::uint64_t remainder = 0;
  // A gap's bytes go to the remainder and are split among files by code range.
  const auto gap = [&](std::uint64_t stop) {
    if (stop <= cursor) return;
    remainder += stop - cursor;
    files.split(cursor, stop, file_sizes);
  };
  // Candidates are in address order within the run, so lower_bound skips every symbol starting
  // before base. That is why such a symbol gives none of its bytes.
  const auto first =
      std::lower_bound(candidates.first, candidates.second, base,
                       [&image](std::size_t i, std::uint64_t address) {
                         return image.symbols[i].address < address;
                       });
  for (auto it = first; it != candidates.second; ++it) {
    const image_symbol& symbol = image.symbols[*it];
    if (symbol.address >= end) break;
    // Following symbols with the same address and size are aliases. They are named on this entry
    // and get no bytes of their own.
    auto same = it + 1;
    std::vector<std::string> aliases;
    for (; same != candidates.second; ++same) {
      const image_symbol& other = image.symbols[*same];
      if (other.address != symbol.address || other.size != symbol.size) break;
      aliases.push_back(other.name);
    }
    const std::uint64_t symbol_end = symbol.address + symbol.size;
    // A symbol overlapped by an earlier, longer one gets only the bytes past the cursor. With A at
    // 0x100 of size 0x20 and B at 0x110 of size 0x8, B's start becomes 0x120, which is past its
    // stop of 0x118, so B gets nothing.
    const std::uint64_t start = std::max(symbol.address, cursor);
    const std::uint64_t stop = std::min(symbol_end, end);
    if (start < stop) {
      gap(start);
      attributed_symbol entry;
      entry.name = symbol.name;
      entry.aliases = std::move(aliases);
      entry.what = symbol.function ? attributed_symbol::kind::function
                                   : attributed_symbol::kind::object;
      // The image offset from base is moved to the placed address, so entries carry report
      // addresses.
      entry.address = placed_address + static_cast<std::uint32_t>(start - base);
      entry.size = stop - start;
      entry.file = files.of_symbol(symbol);
      file_sizes[entry.file] += entry.size;
      result.symbols.push_back(std::move(entry));
      cursor = stop;
    }
    // Together with the loop's ++it, this steps past the aliases just consumed.
    it = same - 1;
  }
  gap(end);
  // All gap bytes form one entry with no address. Its name tells whether the image had a symbol
  // table.
  if (remainder != 0) {
    attributed_symbol entry;
    entry.name = image.has_symbol_table ? kSectionRemainder : kNoSymbolTable;
    entry.size = remainder;
    result.symbols.push_back(std::move(entry));
  }
  for (const auto& entry : file_sizes) {
    result.files.push_back({entry.first, entry.second});
  }
  return result;
}

// Finds a section's run of symbols with equal_range.
struct section_index {
  std::size_t value;
};
struct section_order {
  const elf_image& image;
  // A heterogeneous comparator in both argument orders, as equal_range needs, comparing a symbol's
  // section with a bare section index.
  bool operator()(std::size_t symbol, section_index section) const {
    return image.symbols[symbol].section < section.value;
  }
  bool operator()(section_index section, std::size_t symbol) const {
    return section.value < image.symbols[symbol].section;
  }
};

}  // namespace

// match.ranges runs in step with the program sections and then the memory sections, so i advances
// for unmatched ranges too. Each of them gets an empty attribution, so result.sections lines up
// with the report.
image_attribution attribute_image(const elf_image& image,
                                  const memory_report& report,
                                  image_match match) {
  image_attribution result;
  file_finder files(image);

  // Symbols in symbol_before order, each section's a run of them.
  std::vector<std::size_t> order(image.symbols.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&image](std::size_t a, std::size_t b) {
    const image_symbol& x = image.symbols[a];
    const image_symbol& y = image.symbols[b];
    if (x.section != y.section) return x.section < y.section;
    return symbol_before(x, y);
  });
  std::vector<std::size_t> everywhere;  // for a range without a section

  std::size_t i = 0;
  for (const section_list* list :
       {&report.program_sections, &report.memory_sections}) {
    for (const map_section& placed : *list) {
      const image_range& range = match.ranges[i++];
      if (!range.matched) {
        result.sections.emplace_back();
        continue;
      }
      symbol_run candidates;
      if (range.in_section) {
        const std::size_t index = image.sections[range.section].index;
        candidates =
            std::equal_range(order.cbegin(), order.cend(), section_index{index},
                             section_order{image});
      } else {
        // The all-symbols order is built at most once, on the first range outside every section.
        if (everywhere.empty()) {
          everywhere = order;
          std::stable_sort(everywhere.begin(), everywhere.end(),
                           [&image](std::size_t a, std::size_t b) {
                             return symbol_before(image.symbols[a],
                                                  image.symbols[b]);
                           });
        }
        candidates = {everywhere.cbegin(), everywhere.cend()};
      }
      result.sections.push_back(attribute_range(image, candidates,
                                                range.address, placed.size,
                                                placed.address, files));
    }
  }

  result.files = files.take_files();
  for (section_attribution& section : result.sections) {
    // Files are sorted by size, largest first, with ties broken by name, which needs the file
    // table taken just above.
    std::sort(section.files.begin(), section.files.end(),
              [&result](const attributed_file& a, const attributed_file& b) {
                if (a.size != b.size) return a.size > b.size;
                return result.files[a.file] < result.files[b.file];
              });
  }
  result.match = std::move(match);
  return result;
}

}  // namespace morvek
