/*
 * Formatting helpers shared by the text and markdown printers. They escape names, write bytes,
 * percentages and signed changes, describe where a section lies, and sum up the explained lists
 * and the budget's rules. Numbers go through fixed_text, which uses the classic locale, so the
 * decimal point is a point whatever the process's locale.
 */
#include "ci/compare_output_parts.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

namespace morvek {

namespace {

// `value` in fixed notation with `decimals` digits after the point, and a
// sign also when positive if `plus`; the point is a point whatever the
// process's locale.
std::string fixed_text(double value, int decimals, bool plus = false) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  if (plus) text << std::showpos;
  text << std::fixed << std::setprecision(decimals) << value;
  return text.str();
}

}  // namespace

std::string printable(const std::string& name) {
  std::string text;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Newline, tab and carriage return get their C escapes. Other control bytes and DEL become \x
    // with two hex digits, so byte 1 gives "\x01". Bytes from 0x80 up pass through unchanged.
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\t') {
      text += "\\t";
    } else if (c == '\r') {
      text += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    } else {
      text += c;
    }
  }
  return text;
}

std::string bytes_text(double value) {
  if (std::isnan(value)) return "-";
  // Whole numbers print with no decimals. Other values get three decimals, enough for eighths, and
  // trailing zeros are dropped: 12.5 gives "12.500" and then "12.5".
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    return fixed_text(value, 0);
  }
  std::string result = fixed_text(value, 3);
  result.erase(result.find_last_not_of('0') + 1);
  return result;
}

std::string signed_bytes(double value) {
  // Only a positive value gets a plus added; a negative one already has its minus, and zero stays
  // "0".
  return value > 0 ? "+" + bytes_text(value) : bytes_text(value);
}

std::string percent_text(double value) {
  if (std::isnan(value)) return "-";
  // NaN and the infinities get fixed spellings instead of whatever the stream would print for
  // them.
  if (std::isinf(value)) return value > 0 ? "inf%" : "-inf%";
  return fixed_text(value, 2) + "%";
}

namespace {

// A change with two decimals and its sign, then `unit`; "0.00" below half a
// hundredth, so that no "-0.00" shows; "-" when there is none.
std::string signed_hundredths(double value, const char* unit) {
  if (!std::isfinite(value)) return "-";
  // Below 0.005 the value would round to zero, and showpos would print "+0.00" or "-0.00"; writing
  // "0.00" avoids a sign on no change.
  if (std::fabs(value) < 0.005) return std::string("0.00") + unit;
  return fixed_text(value, 2, true) + unit;
}

}  // namespace

std::string points_text(double value) { return signed_hundredths(value, ""); }

std::string change_text(double value) { return signed_hundredths(value, "%"); }

const char* const kFigureColumns =
    "change %: delta / before. share pts: the change of the percent used, in "
    "percentage points; for a search, of its share of ROM used.";

std::string before_text(const figure_change& change) {
  return change.in_base ? bytes_text(change.before) : "-";
}
std::string after_text(const figure_change& change) {
  return change.in_new ? bytes_text(change.after) : "-";
}

std::string before_text(const section_change& change) {
  return change.in_base ? bytes_text(change.before) : "-";
}
std::string after_text(const section_change& change) {
  return change.in_new ? bytes_text(change.after) : "-";
}

std::string where_text(const section_change& change) {
  // Program sections are placed by segment and memory sections by area, e.g. "memory, area 2".
  return change.list == "program"
             ? "program, segment " + std::to_string(change.area_index)
             : "memory, area " + std::to_string(change.area_index);
}

namespace {

// Reads as the delta followed by its parts: "+1160 = 2 grown +1060, ...", with each kind's count
// and its signed bytes.
std::string list_text(const list_change& list) {
  return signed_bytes(list.delta) + " = " + std::to_string(list.grown_count) +
         " grown " + signed_bytes(list.grown) + ", " +
         std::to_string(list.shrunk_count) + " shrunk " +
         signed_bytes(list.shrunk) + ", " + std::to_string(list.added_count) +
         " added " + signed_bytes(list.added) + ", " +
         std::to_string(list.removed_count) + " removed " +
         signed_bytes(list.removed);
}

}  // namespace

std::string rom_explained(const build_comparison& comparison) {
  return "ROM " + signed_bytes(comparison.rom.delta()) + ", program sections " +
         list_text(comparison.program);
}

std::string ram_explained(const build_comparison& comparison) {
  return "RAM " + signed_bytes(comparison.ram.delta()) + ", memory sections " +
         list_text(comparison.memory);
}

namespace {

// A rule's limit as written: "256", "90%", "2.5%".
std::string limit_text(const budget_rule& rule) {
  // A percent limit gets six decimals, then its trailing zeros and a dangling point are removed:
  // 90 goes "90.000000", "90.", "90%", and 2.5 gives "2.5%".
  if (!rule.percent) return bytes_text(rule.limit);
  std::string result = fixed_text(rule.limit, 6);
  result.erase(result.find_last_not_of('0') + 1);
  if (result.back() == '.') result.pop_back();
  return result + "%";
}

}  // namespace

std::string rule_value_text(const rule_result& result) {
  std::string text;
  const budget_rule& rule = result.rule;
  // A NaN value has no figure to show, so only the note is written.
  if (!std::isnan(result.value)) {
    const bool growth = rule.limit_kind == budget_rule::kind::growth;
    if (rule.percent) {
      text =
          (growth && result.value > 0 ? "+" : "") + percent_text(result.value);
    } else {
      text = growth ? signed_bytes(result.value) : bytes_text(result.value);
    }
    // The sign follows the outcome, not the numbers: a broken rule shows " > " and every other
    // status " <= ".
    text += result.outcome == rule_result::status::broken ? " > " : " <= ";
    text += limit_text(rule);
    if (growth) {
      text += " (" + bytes_text(result.before) + " -> " +
              bytes_text(result.after) + ")";
    }
  }
  // The note follows the figures after a comma, or stands alone when there are no figures.
  if (!result.note.empty()) text += (text.empty() ? "" : ", ") + result.note;
  return text;
}

const char* status_text(rule_result::status outcome) {
  switch (outcome) {
    case rule_result::status::ok:
      return "ok";
    case rule_result::status::broken:
      return "broken";
    case rule_result::status::skipped:
      return "skipped";
  }
  return "";
}

std::string budget_summary(const budget_outcome& budget) {
  return std::to_string(broken_rules(budget.results)) + " of " +
         std::to_string(budget.results.size()) + " rules broken";
}

// Pointers into the comparison's vectors, segments first and then searches. They stay valid only
// while the comparison lives and its vectors are not changed.
std::vector<const figure_change*> parts_of(const build_comparison& comparison) {
  std::vector<const figure_change*> parts;
  for (const figure_change& change : comparison.segments) {
    parts.push_back(&change);
  }
  for (const figure_change& change : comparison.searches) {
    parts.push_back(&change);
  }
  return parts;
}

}  // namespace morvek
