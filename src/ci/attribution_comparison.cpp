/*
 * Compares symbol and file sizes between two build snapshots. compare_attribution walks the
 * section pairs from pair_sections and feeds each side's symbols and files into one part_collector
 * per list. Each collector merges entries by key, drops parts that are in both builds with no
 * change, sorts the rest by size of change, and splits them into the largest top parts and a
 * counted remainder. A section one build could not attribute enters as a single kUnattributed
 * part.
 */
#include "ci/attribution_comparison.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "ci/comparison.h"

namespace morvek {

const char* const kUnattributed = "[unattributed]";

const char* part_change::kind() const {
  if (!in_base) return "added";
  if (!in_new) return "removed";
  // A part in both builds with no change would read as "shrunk", but result() leaves such parts
  // out.
  return after > before ? "grown" : "shrunk";
}

namespace {

// The parts of one section in one build: its symbols or files, or the
// whole section as kUnattributed.
std::vector<part_figures> parts_of(const section_figures* section,
                                   bool symbols) {
  if (section == nullptr) return {};
  // One part carries the section's whole size with no file, so the list's part totals still add up
  // to its section change.
  if (!section->attributed) return {{kUnattributed, "", section->bytes()}};
  return symbols ? section->symbols : section->files;
}

// Collects the changes of the parts of one list, in the order they are met.
class part_collector {
 public:
  // `key` tells the part apart; `about` is its change without the figures.
  void add(const std::string& key, const part_change& about, double bytes,
           bool in_base) {
    auto found = index_.find(key);
    if (found == index_.end()) {
      // The first add for a key takes the descriptive fields from `about`; later adds with that
      // key only add bytes and set the build flag.
      found = index_.emplace(key, changes_.size()).first;
      changes_.push_back(about);
    }
    part_change& change = changes_[found->second];
    (in_base ? change.in_base : change.in_new) = true;
    (in_base ? change.before : change.after) += bytes;
  }

  part_changes result(std::size_t top) {
    part_changes result;
    std::vector<part_change> changed;
    for (part_change& change : changes_) {
      // A part in both builds with zero net change is left out of both the totals and the list; a
      // part in only one build stays, even at 0 bytes.
      if (change.in_base && change.in_new && change.delta() == 0) continue;
      result.totals.add(change.in_base, change.in_new, change.delta());
      changed.push_back(std::move(change));
    }
    std::stable_sort(changed.begin(), changed.end(),
                     [](const part_change& a, const part_change& b) {
                       return std::fabs(a.delta()) > std::fabs(b.delta());
                     });
    // With 15 changed parts and top 10, the five smallest are counted in not_shown and their
    // deltas summed.
    for (std::size_t i = top; i < changed.size(); ++i) {
      ++result.not_shown;
      result.not_shown_delta += changed[i].delta();
    }
    if (changed.size() > top) changed.resize(top);
    result.largest = std::move(changed);
    return result;
  }

 private:
  std::map<std::string, std::size_t> index_;
  std::vector<part_change> changes_;
};

std::string joined(std::initializer_list<std::string> pieces) {
  std::string key;
  for (const std::string& piece : pieces) {
    // Each piece gets a length prefix so pieces cannot run together: ("ab","c") gives "2:ab1:c",
    // but ("a","bc") gives "1:a2:bc".
    key += std::to_string(piece.size()) + ":" + piece;
  }
  return key;
}

}  // namespace

attribution_comparison compare_attribution(const build_snapshot& base,
                                           const build_snapshot& now,
                                           std::size_t top) {
  attribution_comparison comparison;
  comparison.top = top;
  comparison.available = base.has_image && now.has_image;
  if (!comparison.available) return comparison;

  part_collector symbols[2];  // program, memory
  part_collector files[2];
  std::size_t pair_number = 0;
  for (const section_pair& pair : pair_sections(base, now)) {
    const section_figures& any =
        pair.after != nullptr ? *pair.after : *pair.before;
    // Index 0 is the program list; every other list name goes to index 1.
    const int list = any.list == "program" ? 0 : 1;
    // Symbol keys start with the pair's position, so a symbol pairs only with a symbol from the
    // same section pair.
    const std::string section_key = std::to_string(pair_number++);
    for (const bool in_base : {true, false}) {
      const section_figures* section = in_base ? pair.before : pair.after;
      // The k-th symbol of a name and file in a section pairs with the k-th.
      std::map<std::pair<std::string, std::string>, std::size_t> seen;
      for (const part_figures& symbol : parts_of(section, true)) {
        // With two symbols x from file f in one section, the first gets order 0 and the second 1,
        // each pairing with the same order in the other build.
        const std::size_t order = seen[{symbol.name, symbol.file}]++;
        part_change about;
        about.name = symbol.name;
        about.file = symbol.file;
        about.section = any.name;
        about.list = any.list;
        about.area_index = any.area_index;
        symbols[list].add(joined({section_key, symbol.name, symbol.file,
                                  std::to_string(order)}),
                          about, symbol.size, in_base);
      }
      for (const part_figures& file : parts_of(section, false)) {
        part_change about;
        about.name = file.name;
        about.list = any.list;
        // Files are keyed by name alone, so a file's bytes from every section of a list add up
        // into one entry.
        files[list].add(file.name, about, file.size, in_base);
      }
    }
  }
  comparison.program_symbols = symbols[0].result(top);
  comparison.memory_symbols = symbols[1].result(top);
  comparison.program_files = files[0].result(top);
  comparison.memory_files = files[1].result(top);
  return comparison;
}

}  // namespace morvek
