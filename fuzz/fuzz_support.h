#ifndef MORVEK_FUZZ_FUZZ_SUPPORT_H
#define MORVEK_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "mapfile/section_list.h"
#include "memdef/c_memory_def.h"
#include "report/memory_report.h"

namespace morvek_fuzz {

// The file that the readers of this process read: one per process, named
// after the process id, in $TMPDIR (or /tmp), rewritten with every input and
// removed at exit. Aborts when it cannot be written, as that is no finding.
const std::string& write_input(const std::uint8_t* data, std::size_t size);

// Stops the run with `what` on the error stream: a broken contract of a
// reader is a finding like a crash.
[[noreturn]] void fail(const char* what);
inline void check(bool condition, const char* what) {
  if (!condition) fail(what);
}

// A memory definition with overlapping PROGRAM and MEMORY entries, realistic
// ranges first and then catch-alls for the rest of the address space, so
// that most sections a reader takes are placed. Also RESERVED and EXTERN
// entries, in and out of the program segments.
const morvek::c_memory_def& fuzz_definition();

// Searches with overlapping terms, so that claims and ambiguities occur.
const morvek::search_list& fuzz_searches();

// Computes the report of `report` (filled by a reader) and prints it to a
// stream that drops its text; the ambiguous-search file goes beside the
// input file and is removed at exit.
void compute_and_print(morvek::memory_report& report);

// The placement contract of every map reader: `result` tells whether either
// list holds a section; both lists are sorted by address; each section lies
// in the first entry of its list that holds it (a program section through
// program_list, a memory section through memory_list and in no PROGRAM
// entry); no section has size 0.
void check_placement(const morvek::c_memory_def& definition,
                     const morvek::section_list& program_sections,
                     const morvek::section_list& memory_sections, bool result);

}  // namespace morvek_fuzz

#endif
