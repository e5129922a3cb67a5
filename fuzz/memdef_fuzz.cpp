// The memory definition reader on each input as a memory definition file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "memdef/c_memory_def.h"
#include "memdef/search_def.h"

using morvek_fuzz::check;

namespace {

// The six characters std::isspace treats as white space in the C locale.
bool is_term_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// Fails the run when any character of any term is white space or NUL; an empty list passes.
void check_terms(const std::vector<std::string>& terms) {
  for (const std::string& term : terms) {
    for (char c : term) {
      check(!is_term_space(c) && c != '\0', "a term holds white space or NUL");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // The reader takes a file path, so the input bytes are first written to a file.
  const std::string& path = morvek_fuzz::write_input(data, size);

  morvek::c_memory_def definition;
  morvek::search_list searches;
  const bool result = definition.read(path, searches);
  // read must return true exactly when at least one of the four range lists got an entry;
  // extern_list and searches play no part in this check.
  check(result == (!definition.program_list.empty() ||
                   !definition.memory_list.empty() ||
                   !definition.eeprom_list.empty() ||
                   !definition.reserved_list.empty()),
        "read's result does not tell whether a range was stored");
  // Every stored entry or search comes from a line of its own.
  std::size_t lines = 1;
  for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  // The line count starts at 1 and adds one per newline, so "a\nb" has two lines and may yield at
  // most two entries across all six lists.
  const std::size_t stored =
      definition.program_list.size() + definition.memory_list.size() +
      definition.eeprom_list.size() + definition.reserved_list.size() +
      definition.extern_list.size() + searches.size();
  check(stored <= lines, "more entries than lines");

  for (morvek::search_def& search : searches) {
    check(search.valid, "an invalid search was stored");
    check(!search.any_terms.empty() || !search.all_terms.empty() ||
              !search.none_terms.empty(),
          "a search without terms was stored");
    check_terms(search.any_terms);
    check_terms(search.all_terms);
    check_terms(search.none_terms);
    // text() and matches() on the search's own text, as the report uses them.
    const std::string text = search.text();
    // The results of matches and add are not checked; the calls only run that code on stored
    // searches.
    search.matches(text);
    search.add(1);
  }
  // Run over the stored program ranges only for its effects; the total is discarded.
  morvek::c_memory_def::total_length(definition.program_list);
  return 0;
}
