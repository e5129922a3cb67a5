/*
 * Lints a memory definition file one line at a time and then checks how its entries lie against
 * each other. Each line goes to a single check chosen by what the scanner found on it: a keyword
 * missing, a keyword not at the start, a SEARCH line, or a PROGRAM, MEMORY, EEPROM or RESERVED
 * range whose two number fields are checked. Every finding passes through finding_sink, which
 * stamps the file's path and turns zero-based columns into one-based ones. The overlap check reads
 * the findings gathered so far and skips entries whose lines already have errors, so it must run
 * after the line checks, and the mask check runs last. The file also implements the memdef_view
 * lookups, the probe that turns a map type keyword into reader traits, and the edit distance used
 * for keyword suggestions.
 */
#include "ci/lint_memdef.h"

#include <algorithm>
#include <memory>

#include "ci/audit.h"
#include "common/char_class.h"
#include "common/hex_number.h"
#include "mapfile/c_map_file_elxr.h"
#include "mapfile/c_map_file_elxr_mem32_unlimited.h"
#include "mapfile/c_map_file_elxr_zild.h"
#include "mapfile/map_reader_factory.h"

// Lines the checks speak about, with what they say:
//   PROGAM 0x08000000 0x100000     'PROGAM' is not a keyword (PROGRAM?)
//   memory 0x20000000 0x20000      keywords are upper case
//   MEMORY 0x20000000 128K         read as 0x128
//   PROGRAM 0 131072               decimal? read as 0x131072
//     MEMORY 0 100                 fields read from 'RY 0 100'
//   SEARCH !.debug                 can never match

namespace morvek {

namespace {

// Folds ASCII letters only, so the result does not depend on the locale.
char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upper_text(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upper(c);
  return result;
}

// Holds references to the view and the findings vector, so it must not outlive either; lint_memdef
// builds one per call.
class finding_sink {
 public:
  finding_sink(const memdef_view& view, std::vector<lint_finding>& findings)
      : view_(view), findings_(findings) {}

  void add(const memdef_line& line, std::size_t column, severity level,
           const char* kind, std::string message, std::string hint = {}) {
    // Columns inside the checks count from 0; findings count from 1, hence column + 1.
    findings_.push_back({view_.path, line.number, column + 1, level, kind,
                         std::move(message), std::move(hint)});
  }

 private:
  const memdef_view& view_;
  std::vector<lint_finding>& findings_;
};

// The run of non-blank characters at `column` of `text` (blanks skipped
// first), and where it starts.
std::string_view word_at(std::string_view text, std::size_t& column) {
  while (column < text.size() && is_space(text[column])) ++column;
  // `column` is updated in place, so the caller learns where the word begins; at the end of the
  // text the result is empty and `column` equals the text's size.
  std::size_t end = column;
  while (end < text.size() && !is_space(text[end])) ++end;
  return text.substr(column, end - column);
}

bool all_decimal(std::string_view text) {
  // An empty run is not a number, so "" never counts as decimal.
  if (text.empty()) return false;
  for (const char c : text) {
    if (!is_digit(c)) return false;
  }
  return true;
}

bool has_hex_prefix(std::string_view text) {
  // Needs at least one character after "0x", so a bare "0x" has no prefix.
  return text.size() > 2 && text[0] == '0' &&
         (text[1] == 'x' || text[1] == 'X');
}

// The value of `digits` in `base`, or false when it passes 32 bits.
bool value_in_base(std::string_view digits, unsigned base,
                   std::uint64_t& value) {
  // The value is checked after each digit, so it never exceeds 0xFFFFFFFF before the next multiply
  // and cannot overflow 64 bits; "4294967296" in base 10 fails on its last digit.
  value = 0;
  for (const char c : digits) {
    value = value * base + static_cast<std::uint64_t>(xdigit_value(c));
    if (value > 0xFFFFFFFFu) return false;
  }
  return true;
}

// A number written for a person in decimal: digits only, no prefix, and a
// whole number of KiB up to 64 MiB ("131072", "20480").
bool looks_decimal(std::string_view number) {
  // "131072" is 128 KiB and counts; "100" has fewer than 4 digits and does not; "2048" is 2 KiB
  // and counts; 65536 KiB (64 MiB) is the top.
  std::uint64_t value = 0;
  if (number.size() < 4 || !all_decimal(number) ||
      !value_in_base(number, 10, value)) {
    return false;
  }
  return value != 0 && value % 1024 == 0 && value / 1024 <= 65536;
}

// "K", "KB", "KiB", "M", ... after a number: the factor, or 0.
std::uint64_t suffix_factor(std::string_view suffix) {
  // The first letter picks the factor and the rest must be empty, "B" or "IB" in any case: "kib"
  // gives 1024, "KX" gives 0.
  if (suffix.empty()) return 0;
  std::uint64_t factor = 0;
  switch (upper(suffix[0])) {
    case 'K':
      factor = 1024;
      break;
    case 'M':
      factor = 1024 * 1024;
      break;
    case 'G':
      factor = 1024ull * 1024 * 1024;
      break;
    default:
      return 0;
  }
  const std::string rest = upper_text(suffix.substr(1));
  return rest.empty() || rest == "B" || rest == "IB" ? factor : 0;
}

const char* field_name(bool is_start) { return is_start ? "start" : "length"; }

// One number field of a range line, with what went wrong with it; false
// when the field gave no usable number (a finding says why).
struct number_check {
  // Holds references and a keyword pointer that belongs to the caller's string, so it must not
  // outlive the check_range_line call that builds it.
  const memdef_line& line;
  finding_sink& sink;
  const char* keyword;

  // Checks the number at `column` of the code; `is_start` tells which
  // field it is. Sets `begin` to the column of the field and `end` to the
  // column after the digits read.
  bool check(std::size_t column, bool is_start, std::size_t& begin,
             std::size_t& end) {
    const std::string_view code = line.code();
    // read_hex reads from `column`, so number.end counts from there; word_at separately skips
    // blanks to find where the written field starts.
    const hex_number number = read_hex(code.substr(column));
    std::size_t word_column = column;
    const std::string_view word = word_at(code, word_column);
    begin = word_column;
    const char* name = field_name(is_start);
    const std::string consequence =
        is_start ? "the start reads as 0 and the length is not read"
                 : "the length reads as 0";
    // With no digits, the field is either absent (an empty word) or a word that read_hex cannot
    // read.
    if (!number.has_digits) {
      if (word.empty()) {
        sink.add(
            line, line.keyword_column, severity::error, "missing-field",
            std::string(keyword) + " line without " +
                (is_start ? "start and length" : "a length") + ": " +
                (is_start ? "the entry is 0, 0" : "the length is 0"),
            std::string("write ") + keyword +
                " START LENGTH, both hexadecimal, e.g. " + keyword +
                (std::string(keyword) == "PROGRAM" ? " 0x08000000 0x100000"
                                                   : " 0x20000000 0x20000"));
      } else {
        std::string hint = "write the " + std::string(name) +
                           " as a hexadecimal number, e.g. 0x20000";
        // No blanks were skipped and the word begins where the fields begin, so the field is glued
        // to the keyword.
        if (word_column == column && column == line.fields_column()) {
          hint = std::string("put a blank after ") + keyword;
        }
        sink.add(
            line, word_column, severity::error, "unreadable-field",
            in_quotes(word) + " is not a hexadecimal number: " + consequence,
            hint);
      }
      return false;
    }
    // Turns number.end into a column of the whole line; `text` runs from the field's first
    // character to the last digit read.
    const std::size_t digits_end = column + number.end;
    std::string_view text = code.substr(word_column, digits_end - word_column);
    // The overflow hint appears only when the field is all decimal digits and fits in 32 bits as
    // decimal.
    if (number.overflow) {
      std::string hint;
      std::uint64_t decimal = 0;
      if (all_decimal(text) && value_in_base(text, 10, decimal)) {
        hint = "it looks decimal: " + std::string(text) + " is " +
               address_text(decimal) + "; Morvek reads hexadecimal";
      }
      sink.add(line, word_column, severity::error, "number-overflow",
               in_quotes(text) + " does not fit in 32 bits: the " + name +
                   " reads as 0xFFFFFFFF" +
                   (is_start ? " and the length is not read" : ""),
               hint);
      return false;
    }
    // Whatever of the word follows the digits; std::min keeps substr inside the word when the
    // digits reach past it.
    const std::string_view junk =
        word.substr(std::min(word.size(), digits_end - word_column));
    if (!junk.empty()) {
      // For "128K", read_hex reads 0x128, the suffix gives 1024, and since "128" is all decimal
      // the meant value is 128 * 1024 = 0x20000; for "0x20K" the prefix forces base 16, giving
      // 0x8000.
      const std::uint64_t factor = suffix_factor(junk);
      if (factor != 0) {
        std::string_view digits = text;
        if (digits[0] == '+' || digits[0] == '-') digits.remove_prefix(1);
        const bool hex = has_hex_prefix(digits) || !all_decimal(digits);
        if (has_hex_prefix(digits)) digits.remove_prefix(2);
        std::uint64_t meant = 0;
        value_in_base(digits, hex ? 16 : 10, meant);
        meant *= factor;
        sink.add(
            line, word_column, severity::error, "size-suffix",
            in_quotes(word) + " is read as " + address_text(number.value) +
                ": Morvek knows no size suffixes" +
                (is_start ? ", and the length is not read" : ""),
            meant <= 0xFFFFFFFFu
                ? "write " + address_text(meant) + " for " + std::string(word)
                : std::string(word) + " does not fit in 32 bits");
        return false;
      }
      // Other text glued to the start ends it; after the length such text gets no finding here and
      // the length still counts.
      if (is_start) {
        sink.add(line, digits_end, severity::error, "unreadable-field",
                 in_quotes(junk) +
                     " right after the start ends it: the length is "
                     "not read and is 0",
                 "separate start and length with blanks only");
        return false;
      }
    }
    // "131072" reads as 0x131072 (1249394), and the hint offers 0x20000, its decimal meaning.
    if (looks_decimal(text)) {
      std::uint64_t decimal = 0;
      value_in_base(text, 10, decimal);
      sink.add(line, word_column, severity::warning, "decimal-number",
               in_quotes(text) + " is read as hexadecimal " +
                   address_text(number.value) + " (" +
                   std::to_string(number.value) + ")",
               "if it is decimal, write " + address_text(decimal));
    }
    // `end` is set only on success; check_range_line starts the length field from it.
    end = digits_end;
    return true;
  }
};

// Fields are checked in order and checking stops at the first failure, since the reader read
// nothing after it; the zero and wrap checks then use the entry as the reader built it.
void check_range_line(const memdef_line& line, const mem_entry& entry,
                      finding_sink& sink) {
  // Kept in a local string so that the pointer handed to number_check stays valid for the whole
  // call.
  const std::string keyword(keyword_text(line.keyword));
  number_check numbers{line, sink, keyword.c_str()};
  std::size_t start_column = 0;
  std::size_t column = 0;
  std::size_t end = 0;
  if (!numbers.check(line.fields_column(), true, start_column, end)) return;
  if (!numbers.check(end, false, column, end)) return;
  // An entry may end exactly at 0xFFFFFFFF: start 0xFFFF0000 with length 0x10000 sums to
  // 0x100000000 and passes, while length 0x20000 runs past it.
  if (entry.length == 0) {
    sink.add(
        line, column, severity::error, "zero-length",
        "length 0: no section fits in this entry",
        "write the size of the " +
            std::string(keyword == "PROGRAM" ? "program segment" : "area") +
            " in hexadecimal");
  } else if (std::uint64_t{entry.start} + entry.length > 0x100000000ull) {
    sink.add(line, start_column, severity::error, "range-wraps",
             address_text(entry.start) + " + " + address_text(entry.length) +
                 " runs past 0xFFFFFFFF: sections near the start of this "
                 "entry are not placed",
             "shorten the entry to end at 0xFFFFFFFF at most");
  }
}

void check_search_line(const memdef_line& line, const search_def* search,
                       finding_sink& sink) {
  const std::string_view code = line.code();
  std::size_t column = line.fields_column();
  // A null search means the reader added no search for this line.
  if (search == nullptr) {
    sink.add(line, line.keyword_column, severity::warning, "missing-field",
             "SEARCH without terms: no search is added",
             "write the terms a section name must contain, e.g. SEARCH .text");
    return;
  }
  // Set when a bare '!' has already been reported, so the same search is not reported again as
  // exclusion-only.
  bool never = false;
  for (;;) {
    const std::string_view term = word_at(code, column);
    if (term.empty()) break;
    // Terms are split at blanks, and only a bare '!' or '|' is flagged; '!' or '|' followed by
    // text is a normal term.
    if (term == "!") {
      never = true;
      sink.add(line, column, severity::error, "search-never-matches",
               "'!' alone excludes every name: this search never matches",
               "write the text to exclude right after '!', e.g. !debug");
    } else if (term == "|") {
      sink.add(line, column, severity::warning, "search-matches-all",
               "'|' alone matches every name: this search counts every "
               "section that no earlier search counts, and each later "
               "match of them is ambiguous",
               "write the text right after '|', e.g. |.rodata");
    }
    // word_at moved `column` to the term's start; this moves it past the term.
    column += term.size();
  }
  // No required terms and no alternatives leaves only exclusions, which match nothing.
  if (!never && search->all_terms.empty() && search->any_terms.empty()) {
    std::size_t first = line.fields_column();
    // Moves `first` to the first term, so the finding points at it rather than at the blanks
    // before it.
    word_at(code, first);
    sink.add(line, first, severity::error, "search-never-matches",
             "only exclusions ('!'): this search never matches",
             "add a term the names must contain, e.g. SEARCH .text !.text.");
  }
}

// The first word of the code: letters and underscores.
std::string_view first_word(std::string_view code, std::size_t& column) {
  // Only letters and underscores form the word, so a line whose first visible character is a digit
  // or '/' gives an empty word.
  column = 0;
  while (column < code.size() && is_blank(code[column])) ++column;
  std::size_t end = column;
  while (end < code.size() &&
         ((code[end] >= 'A' && code[end] <= 'Z') ||
          (code[end] >= 'a' && code[end] <= 'z') || code[end] == '_')) {
    ++end;
  }
  return code.substr(column, end - column);
}

// Called only when the keyword was found past column 0; the first word tells which of three cases
// applies.
void check_keyword_place(const memdef_line& line, finding_sink& sink) {
  const std::string_view code = line.code();
  const std::string keyword(keyword_text(line.keyword));
  std::size_t column = 0;
  const std::string_view word = first_word(code, column);
  // Trailing blanks are dropped so the quoted fields end at their last visible character.
  std::string fields(code.substr(line.fields_column()));
  while (!fields.empty() && is_space(fields.back())) fields.pop_back();
  for (const memdef_keyword other : kMemdefKeywords) {
    // The line begins with another keyword, yet the scanner took this one, which it looks for
    // first anywhere in the line.
    if (other != line.keyword && word == keyword_text(other)) {
      sink.add(line, line.keyword_column, severity::error, "keyword-position",
               "this is read as a " + keyword + " line: '" + keyword +
                   "' is looked for before '" + std::string(word) +
                   "', anywhere in the line",
               "remove '" + keyword + "' from the line, or put it after //");
      return;
    }
  }
  // An indented keyword: for "  MEMORY 0 100", the fields are read after the first 6 characters,
  // from "RY 0 100".
  if (word == keyword) {
    sink.add(line, line.keyword_column, severity::error, "keyword-position",
             keyword +
                 " does not start the line: its fields are read after "
                 "the line's first " +
                 std::to_string(keyword.size()) + " characters, from '" +
                 fields + "'",
             "start the line with " + keyword);
    return;
  }
  sink.add(line, line.keyword_column, severity::error, "keyword-position",
           "'" + keyword + "' inside the text makes this a " + keyword +
               " line, its fields read from '" + fields + "'",
           "put // before text that is not an entry");
}

// Tries, in order, a keyword in the wrong case, a near-miss keyword, linker script text, and a
// line holding two numbers; a line matching none of these gets no finding.
void check_line_without_keyword(const memdef_line& line, finding_sink& sink) {
  const std::string_view code = line.code();
  std::size_t column = 0;
  const std::string_view word = first_word(code, column);
  if (word.empty()) return;
  const std::string upper_word = upper_text(word);
  std::size_t best_distance = std::string::npos;
  std::string_view best;
  for (const memdef_keyword keyword : kMemdefKeywords) {
    const std::string_view text = keyword_text(keyword);
    // "memory" upper-cases to "MEMORY", so only its case is wrong.
    if (upper_word == text) {
      sink.add(line, column, severity::error, "keyword-case",
               in_quotes(word) +
                   " is not a keyword: keywords are upper case, "
                   "and this line is ignored",
               "write " + std::string(text));
      return;
    }
    // Distances are taken on the upper-cased word, so case differences cost nothing; a strict <
    // keeps the first keyword in list order on ties.
    const std::size_t distance = edit_distance(upper_word, text);
    if (distance < best_distance) {
      best_distance = distance;
      best = text;
    }
  }
  // Exact matches were already handled, so words shorter than 4 letters never get a suggestion;
  // "PROGAM" (6 letters) is 1 away from "PROGRAM", within 2.
  const std::size_t allowed = word.size() >= 5 ? 2 : word.size() == 4 ? 1 : 0;
  if (best_distance <= allowed) {
    sink.add(line, column, severity::error, "unknown-keyword",
             in_quotes(word) + " is not a keyword: this line is ignored",
             "did you mean '" + std::string(best) + "'?");
    return;
  }
  // The search is case-sensitive and covers the whole line.
  if (code.find("ORIGIN") != std::string_view::npos ||
      code.find("LENGTH") != std::string_view::npos) {
    sink.add(line, column, severity::warning, "ignored-line",
             "a linker script line is no entry: this line is ignored",
             "write PROGRAM (ROM) or MEMORY (RAM), the start and the length "
             "in hexadecimal; morvek-ci init --ld-script writes them");
    return;
  }
  const std::string_view rest = code.substr(column + word.size());
  const hex_number first = read_hex(rest);
  // Two numbers after the first word suggest a range line that lost its keyword; fewer numbers
  // pass as plain text.
  if (first.has_digits && read_hex(rest.substr(first.end)).has_digits) {
    sink.add(line, column, severity::warning, "ignored-line",
             "no keyword: this line is ignored",
             "start it with PROGRAM for a program segment (ROM) or MEMORY "
             "for a RAM area");
  }
}

// The empty string is returned only for values outside the three enumerators.
const char* list_keyword(area_list list) {
  switch (list) {
    case area_list::program:
      return "PROGRAM";
    case area_list::memory:
      return "MEMORY";
    case area_list::eeprom:
      return "EEPROM";
  }
  return "";
}

memdef_keyword keyword_of(area_list list) {
  switch (list) {
    case area_list::program:
      return memdef_keyword::program;
    case area_list::memory:
      return memdef_keyword::memory;
    case area_list::eeprom:
      return memdef_keyword::eeprom;
  }
  return memdef_keyword::none;
}

// Pairs on lines that already have errors are skipped, so this must run after the line checks;
// each finding goes on the second entry's line and names the first.
void check_overlaps(const memdef_view& view, const map_type_traits& type,
                    const std::vector<lint_finding>& findings,
                    finding_sink& sink) {
  // The first pairs only: a hostile file can hold millions of them.
  constexpr std::size_t kMaxPairs = 100;
  const overlap_audit overlaps = audit_overlaps(view.definition, kMaxPairs, 0);
  const std::unordered_set<std::size_t> broken =
      error_lines(findings, view.path);
  for (const entry_overlap& overlap : overlaps.pairs) {
    const memdef_line* first =
        view.line_of(keyword_of(overlap.first_list), overlap.first_index);
    const memdef_line* second =
        view.line_of(keyword_of(overlap.second_list), overlap.second_index);
    // An entry whose line has an error holds what the error says.
    if (first == nullptr || second == nullptr ||
        broken.count(first->number) != 0 || broken.count(second->number) != 0) {
      continue;
    }
    std::string rule =
        "a section in the shared range goes to the first PROGRAM entry that "
        "holds it, then to the first MEMORY entry";
    // The general rule names PROGRAM and MEMORY only, so a pair involving EEPROM gets its own
    // wording.
    if (overlap.first_list == area_list::eeprom ||
        overlap.second_list == area_list::eeprom) {
      rule = "a section there counts for the PROGRAM or MEMORY entry";
    }
    std::string hint;
    // With a narrowing mask, entries that differ only above it also fall together, so the hint
    // points to a reader that keeps full addresses.
    if (type.mask != 0xFFFFFFFF) {
      hint = type.keyword + " masks addresses to " + address_text(type.mask) +
             ": regions that differ only above that fall together; "
             "Orbo_mem32_unlimited keeps full addresses";
    }
    sink.add(*second, second->keyword_column, severity::warning, "overlap",
             std::string("overlaps the ") + list_keyword(overlap.first_list) +
                 " entry on line " + std::to_string(first->number) + " from " +
                 address_text(overlap.start) + " to " +
                 address_text(overlap.end) + ": " + rule,
             hint);
  }
}

// Entries above the mask never receive a section, and entries that the
// mask makes overlap share their sections.
void check_mask(const memdef_view& view, const map_type_traits& type,
                finding_sink& sink) {
  // Only listing readers with a mask narrower than 32 bits change addresses; the rest have nothing
  // to report here.
  if (type.mask == 0xFFFFFFFF || !type.listing) return;
  struct masked {
    const memdef_line* line;
    const char* keyword;
    std::uint64_t start, end, masked_start, masked_end;
  };
  std::vector<masked> entries;
  for (const memdef_keyword keyword :
       {memdef_keyword::program, memdef_keyword::memory}) {
    const mem_list& list = view.list_of(keyword);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const memdef_line* line = view.line_of(keyword, i);
      // Zero-length entries are skipped; the range check already reports them.
      if (line == nullptr || list[i].length == 0) continue;
      const std::uint64_t start = list[i].start;
      // With a mask of 0x00FFFFFF, for example, start 0x20000000 would mask to 0x00000000; ends
      // are exclusive, start plus length.
      const std::uint64_t masked_start = list[i].start & type.mask;
      entries.push_back(
          {line, keyword == memdef_keyword::program ? "PROGRAM" : "MEMORY",
           start, start + list[i].length, masked_start,
           masked_start + list[i].length});
      // A MEMORY entry above the mask only gets a note when the reader takes the stack without
      // masking, since the stack block can still land there.
      if (masked_start != start && type.unmasked_stack &&
          keyword == memdef_keyword::memory) {
        std::size_t column = line->fields_column();
        word_at(line->code(), column);
        sink.add(*line, column, severity::note, "above-mask",
                 "only the stack block reaches " + address_text(start) +
                     ": the " + type.keyword + " reader masks section "
                     "addresses with " + address_text(type.mask) +
                     " but takes the stack from __stack_begin and "
                     "__stack_end as they are",
                 "");
      } else if (masked_start != start) {
        std::size_t column = line->fields_column();
        word_at(line->code(), column);
        sink.add(*line, column, severity::error, "above-mask",
                 "no section reaches " + address_text(start) + ": the " +
                     type.keyword + " reader masks addresses with " +
                     address_text(type.mask) + ", so a section at " +
                     address_text(start) + " reads as " +
                     address_text(masked_start),
                 "write " + address_text(masked_start) +
                     ", or use Orbo_mem32_unlimited, which keeps full "
                     "addresses");
      }
    }
  }
  // Taken by masked start, each entry meets those after it that start
  // before it ends. The first 100 pairs are told, and the sweep stops after
  // a million comparisons: a hostile file can hold millions of pairs.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const masked& a, const masked& b) {
                     return a.masked_start < b.masked_start;
                   });
  // After sorting by masked start, an inner scan stops at the first entry starting at or after
  // entries[i]'s masked end, since later ones start later still; stable_sort keeps PROGRAM before
  // MEMORY and line order on equal starts.
  constexpr std::size_t kMaxPairs = 100;
  std::size_t told = 0;
  // One budget of comparisons shared by all outer steps, counted down once per inner step.
  std::size_t work = 1000000;
  for (std::size_t i = 0; i < entries.size() && told < kMaxPairs; ++i) {
    for (std::size_t j = i + 1;
         j < entries.size() && told < kMaxPairs && work > 0 &&
         entries[j].masked_start < entries[i].masked_end;
         ++j, --work) {
      const masked& a = entries[i];
      const masked& b = entries[j];
      // Pairs that overlap as written are left to check_overlaps, so only collisions made by the
      // mask are reported.
      if (a.start < b.end && b.start < a.end) continue;  // overlap as written
      ++told;
      // The finding goes on the later line and names the earlier one; the larger masked start is
      // where the shared range begins.
      const masked& later = a.line->number < b.line->number ? b : a;
      const masked& earlier = a.line->number < b.line->number ? a : b;
      sink.add(*later.line, later.line->keyword_column, severity::error,
               "mask-collision",
               std::string("falls together with the ") + earlier.keyword +
                   " entry on line " + std::to_string(earlier.line->number) +
                   " under the " + type.keyword + " mask " +
                   address_text(type.mask) + ": both hold the addresses from " +
                   address_text(std::max(a.masked_start, b.masked_start)) +
                   " as the reader sees them",
               "use Orbo_mem32_unlimited, which keeps full addresses");
    }
  }
}

}  // namespace

// entry_lines holds, for each keyword's enum value, the positions in `lines` of that keyword's
// entries in list order; null when there is no keyword or the index is past the end.
const memdef_line* memdef_view::line_of(memdef_keyword keyword,
                                        std::size_t index) const {
  if (keyword == memdef_keyword::none) return nullptr;
  const std::vector<std::size_t>& positions =
      entry_lines[static_cast<std::size_t>(keyword)];
  return index < positions.size() ? &lines[positions[index]] : nullptr;
}

// EXTERNAL, SEARCH and no keyword all fall back to the extern list.
const mem_list& memdef_view::list_of(memdef_keyword keyword) const {
  switch (keyword) {
    case memdef_keyword::program:
      return definition.program_list;
    case memdef_keyword::memory:
      return definition.memory_list;
    case memdef_keyword::eeprom:
      return definition.eeprom_list;
    case memdef_keyword::reserved:
      return definition.reserved_list;
    case memdef_keyword::external:
    case memdef_keyword::search:
    case memdef_keyword::none:
      break;
  }
  return definition.extern_list;
}

// Returns false only when the lines cannot be scanned; an unreadable definition still returns true
// with `valid` false, and lint_memdef reports that.
bool read_memdef_view(const std::string& path, memdef_view& view) {
  view.path = path;
  if (!scan_memdef_lines(path, view.lines)) return false;
  view.definition.valid = view.definition.read(path, view.searches);
  for (std::size_t i = 0; i < view.lines.size(); ++i) {
    const memdef_line& line = view.lines[i];
    // A line without an entry index added no entry, so it gets no place in entry_lines.
    if (line.index == std::string::npos) continue;
    view.entry_lines[static_cast<std::size_t>(line.keyword)].push_back(i);
  }
  return true;
}

const std::vector<std::string>& type_keywords() {
  // Built once on first use and shared by all callers.
  static const std::vector<std::string> keywords{
      "Vexa", "Orbo", "Orbo_mem32_unlimited", "Quil", "Zild"};
  return keywords;
}

// Builds a reader for the type and tells its kind by dynamic_cast; a non-listing reader gets mask
// 0xFFFFFFFF, which keeps every address.
bool traits_of_type(const std::string& type, map_type_traits& traits) {
  const std::unique_ptr<c_map_file> reader = make_map_reader(type, "");
  if (reader == nullptr) return false;
  traits.keyword = type;
  const auto* listing = dynamic_cast<const c_map_file_elxr*>(reader.get());
  traits.listing = listing != nullptr;
  traits.mask = listing != nullptr ? listing->address_mask() : 0xFFFFFFFF;
  traits.strips_dot = dynamic_cast<const c_map_file_elxr_mem32_unlimited*>(
                          reader.get()) != nullptr;
  traits.unmasked_stack =
      dynamic_cast<const c_map_file_elxr_zild*>(reader.get()) != nullptr;
  return true;
}

// Levenshtein distance kept in one row: `diagonal` holds the previous row's value at j - 1 before
// it is overwritten, so time is |a| * |b| and space |b| + 1; "PROGAM" to "PROGRAM" is 1.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                         diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Line checks come first because check_overlaps reads their findings; each line takes exactly one
// branch.
void lint_memdef(const memdef_view& view, const map_type_traits& type,
                 std::vector<lint_finding>& findings) {
  finding_sink sink(view, findings);
  for (const memdef_line& line : view.lines) {
    if (line.keyword == memdef_keyword::none) {
      check_line_without_keyword(line, sink);
      continue;
    }
    if (line.keyword_column != 0) {
      check_keyword_place(line, sink);
      continue;
    }
    if (line.keyword == memdef_keyword::search) {
      // An index past the search list means the reader added no search for this line.
      const bool added = line.index < view.searches.size();
      check_search_line(line, added ? &view.searches[line.index] : nullptr,
                        sink);
      continue;
    }
    const mem_list& list = view.list_of(line.keyword);
    // Only lines that added an entry to their list get field checks.
    if (line.index < list.size()) {
      check_range_line(line, list[line.index], sink);
    }
  }
  if (!view.definition.valid) {
    findings.push_back(
        {view.path, 1, 1, severity::error, "no-entries",
         "no PROGRAM, MEMORY, EEPROM or RESERVED line: Morvek stops with "
         "'Invalid memory definition file.'",
         "write one line per program segment (PROGRAM START LENGTH) and RAM "
         "area (MEMORY START LENGTH), keywords in upper case at the start "
         "of the line; morvek-ci init writes a first file"});
  }
  check_overlaps(view, type, findings, sink);
  check_mask(view, type, sink);
}

}  // namespace morvek
