#include "ci/comparison.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace morvek {

// compare_sections keeps a section present in both builds only when its size changed, so a section
// reaching the last line with equal sizes does not occur there, and whatever has not grown has
// shrunk.
const char* section_change::kind() const {
  if (!in_base) return "added";
  if (!in_new) return "removed";
  return after > before ? "grown" : "shrunk";
}

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// Example: before 1000, after 1050 gives 5.0. A base of 0 bytes, which is also what a missing
// figure counts, gives NaN instead of a division by zero.
double figure_change::change_percent() const {
  return before != 0 ? delta() * 100.0 / before : kMissing;
}

namespace {

// The change of RAM, ROM, a segment or a search; nullptr for a build that
// lacks it.
figure_change usage_change(std::string label, const usage_figures* before,
                           const usage_figures* after) {
  figure_change change;
  change.label = std::move(label);
  change.in_base = before != nullptr;
  change.in_new = after != nullptr;
  change.before = before != nullptr ? before->used : 0;
  change.after = after != nullptr ? after->used : 0;
  change.percent_before = before != nullptr ? before->percent : kMissing;
  change.percent_after = after != nullptr ? after->percent : kMissing;
  return change;
}

std::vector<figure_change> compare_segments(const build_snapshot& base,
                                            const build_snapshot& now) {
  std::vector<figure_change> changes;
  // The longer list sets the count, so a segment only one build has still gets a row, with nullptr
  // on the other side.
  const std::size_t count = std::max(base.segments.size(), now.segments.size());
  for (std::size_t i = 0; i < count; ++i) {
    changes.push_back(
        usage_change("segment " + std::to_string(i),
                     i < base.segments.size() ? &base.segments[i] : nullptr,
                     i < now.segments.size() ? &now.segments[i] : nullptr));
  }
  return changes;
}

std::vector<figure_change> compare_searches(const build_snapshot& base,
                                            const build_snapshot& now) {
  // The k-th search of a text in one build pairs with the k-th of the same
  // text in the other.
  using key = std::pair<std::string, std::size_t>;
  std::map<key, std::size_t> base_at;
  std::map<std::string, std::size_t> seen;
  for (std::size_t i = 0; i < base.searches.size(); ++i) {
    // seen counts how often each text has occurred so far. Two base searches "x" get the keys
    // ("x", 0) and ("x", 1), and the second "x" of the new build pairs with the second of the
    // base.
    base_at[{base.searches[i].text, seen[base.searches[i].text]++}] = i;
  }
  std::vector<bool> matched(base.searches.size(), false);
  std::vector<figure_change> changes;
  const auto add = [&](const search_figures* before,
                       const search_figures* after) {
    // At least one of the two pointers is non-null at each call, so `any` always names a real
    // search for the text.
    const search_figures& any = after != nullptr ? *after : *before;
    // Each side's share is taken against the ROM used of its own build.
    const usage_figures in_base =
        before != nullptr ? before->of_rom(base.rom.used) : usage_figures();
    const usage_figures in_new =
        after != nullptr ? after->of_rom(now.rom.used) : usage_figures();
    figure_change change =
        usage_change("search", before != nullptr ? &in_base : nullptr,
                     after != nullptr ? &in_new : nullptr);
    change.search = std::string(search_name(any.text));
    changes.push_back(std::move(change));
  };
  // The counts restart at 0 so the new build's occurrence numbers line up with the base keys.
  seen.clear();
  for (const search_figures& search : now.searches) {
    const auto found = base_at.find({search.text, seen[search.text]++});
    if (found == base_at.end()) {
      add(nullptr, &search);
    } else {
      matched[found->second] = true;
      add(&base.searches[found->second], &search);
    }
  }
  // Base searches left unmatched come last, in base order.
  for (std::size_t i = 0; i < base.searches.size(); ++i) {
    if (!matched[i]) add(&base.searches[i], nullptr);
  }
  return changes;
}

void compare_sections(const build_snapshot& base, const build_snapshot& now,
                      build_comparison& comparison) {
  std::vector<section_change> changes;
  for (const section_pair& pair : pair_sections(base, now)) {
    const section_figures* before = pair.before;
    const section_figures* after = pair.after;
    const section_figures& any = after != nullptr ? *after : *before;
    section_change change;
    // Pointer subtraction recovers each position because pair_sections returns pointers into the
    // two builds' sections vectors.
    change.base_index = before != nullptr
                            ? static_cast<std::size_t>(before - base.sections.data())
                            : section_change::npos;
    change.new_index = after != nullptr
                           ? static_cast<std::size_t>(after - now.sections.data())
                           : section_change::npos;
    change.name = any.name;
    change.list = any.list;
    change.area_index = any.area_index;
    change.in_base = before != nullptr;
    change.in_new = after != nullptr;
    change.before = before != nullptr ? before->bytes() : 0;
    change.after = after != nullptr ? after->bytes() : 0;
    // A section both builds have with the same size is dropped here, so it neither prints nor
    // counts in the list totals.
    if (!change.in_base || !change.in_new || change.delta() != 0) {
      changes.push_back(std::move(change));
    }
  }
  // A section whose list is "program" counts toward ROM; any other list counts toward memory,
  // which explains RAM.
  for (const section_change& change : changes) {
    (change.list == "program" ? comparison.program : comparison.memory)
        .add(change.in_base, change.in_new, change.delta());
  }
  // Sorting on the absolute change puts a -300 section before a +200 one; the stable sort keeps
  // pair_sections order among equal changes.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const section_change& a, const section_change& b) {
                     return std::fabs(a.delta()) > std::fabs(b.delta());
                   });
  comparison.sections = std::move(changes);
}

}  // namespace

std::vector<section_pair> pair_sections(const build_snapshot& base,
                                        const build_snapshot& now) {
  using place = std::tuple<std::string, std::int64_t, std::string>;
  using key = std::pair<place, std::size_t>;
  // The key adds the occurrence of the place so far: two sections ".text" in the same list and
  // area become (place, 0) and (place, 1) and pair in that order.
  const auto keys = [](const build_snapshot& build) {
    std::map<place, std::size_t> seen;
    std::vector<key> result;
    for (const section_figures& section : build.sections) {
      place where{section.list, section.area_index, section.name};
      const std::size_t order = seen[where]++;
      result.emplace_back(std::move(where), order);
    }
    return result;
  };
  const std::vector<key> base_keys = keys(base);
  const std::vector<key> new_keys = keys(now);
  std::map<key, std::size_t> base_at;
  for (std::size_t i = 0; i < base_keys.size(); ++i) base_at[base_keys[i]] = i;

  std::vector<bool> matched(base.sections.size(), false);
  std::vector<section_pair> pairs;
  // new_keys[i] belongs to now.sections[i], since both follow the same order.
  for (std::size_t i = 0; i < now.sections.size(); ++i) {
    const auto found = base_at.find(new_keys[i]);
    if (found == base_at.end()) {
      pairs.push_back({nullptr, &now.sections[i]});
    } else {
      matched[found->second] = true;
      pairs.push_back({&base.sections[found->second], &now.sections[i]});
    }
  }
  // Base sections no new section matched become pairs with nullptr after.
  for (std::size_t i = 0; i < base.sections.size(); ++i) {
    if (!matched[i]) pairs.push_back({&base.sections[i], nullptr});
  }
  return pairs;
}

build_comparison compare_builds(const build_snapshot& base,
                                const build_snapshot& now, std::size_t top) {
  build_comparison comparison;
  comparison.base_document = base.document;
  comparison.new_document = now.document;
  comparison.base_map = base.map;
  comparison.new_map = now.map;
  comparison.ram = usage_change("RAM", &base.ram, &now.ram);
  comparison.rom = usage_change("ROM", &base.rom, &now.rom);
  comparison.segments = compare_segments(base, now);
  comparison.searches = compare_searches(base, now);
  // compare_sections fills sections, program and memory of the comparison in place.
  compare_sections(base, now, comparison);
  comparison.attribution = compare_attribution(base, now, top);
  return comparison;
}

}  // namespace morvek
