#ifndef MORVEK_CI_COMPARE_OUTPUT_PARTS_H
#define MORVEK_CI_COMPARE_OUTPUT_PARTS_H

#include <string>
#include <vector>

#include "ci/budget_check.h"
#include "ci/comparison.h"

namespace morvek {

// The pieces of text that the text and markdown printers share.

// `name` with control characters written as \n, \t, \r or \xNN, so that
// every name prints on one line.
std::string printable(const std::string& name);

// Bytes: whole bytes without a fraction; bit sections give eighths, shown
// exactly. "-" for a missing figure.
std::string bytes_text(double value);
// bytes_text with "+" before a growth.
std::string signed_bytes(double value);
// "12.34%"; "-" where a figure is missing or 0 of 0; "inf%" for a part of
// nothing.
std::string percent_text(double value);
// Percentage points, "+0.12" or "-0.12", "0.00" below half a hundredth; "-"
// when either percent is missing.
std::string points_text(double value);
// A relative change, "+0.53%" or "-12.50%", "0.00%" below half a
// hundredth; "-" when there is none (from 0 bytes).
std::string change_text(double value);

// What the figure columns hold, said under the figures.
extern const char* const kFigureColumns;

// The used bytes of a figure in the base and in the new build, "-" where
// the build lacks it.
std::string before_text(const figure_change& change);
std::string after_text(const figure_change& change);
// The bytes of a section in the base and in the new build, "-" where the
// build lacks it.
std::string before_text(const section_change& change);
std::string after_text(const section_change& change);
// "program, segment 0" or "memory, area 1".
std::string where_text(const section_change& change);
// How the sections add up to the change of ROM and of RAM:
// "ROM +512, program sections +512 = 1 grown +512, 0 shrunk 0, ...".
std::string rom_explained(const build_comparison& comparison);
std::string ram_explained(const build_comparison& comparison);

// The segments, then the searches.
std::vector<const figure_change*> parts_of(const build_comparison& comparison);

// "ok", "broken" or "skipped".
const char* status_text(rule_result::status outcome);
// The figure a rule was held against, as the rule states its limit, and the
// limit: "31.61% > 30%", "+512 > 256 (74660 -> 75172)".
std::string rule_value_text(const rule_result& result);
// "2 of 7 rules broken".
std::string budget_summary(const budget_outcome& budget);

}  // namespace morvek

#endif
