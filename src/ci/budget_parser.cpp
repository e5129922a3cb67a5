// A budget file, one rule a line:
//
//   // ROM and RAM limits of the release build
//   ROM max 90%
//   SEARCH ".text !.text." growth 0x800   // code may grow by 2 KiB
//
// Rejected, with the line number and what was expected there:
//
//   ROM at most 90%          (expected max or growth after 'ROM')
//
// and rejected as a whole: a file with no rule, only comments and blanks.

#include "ci/budget_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "ci/snapshot.h"
#include "ci/text_file.h"
#include "common/char_class.h"

namespace morvek {

namespace {

// Lines are split at line feeds only: a CR before one is a blank too.
bool is_rule_blank(char c) { return is_blank(c) || c == '\r'; }

// The line up to "//" outside quotes, without blanks at either end.
std::string_view rule_text(std::string_view line) {
  bool quoted = false;
  std::size_t end = line.size();
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line.compare(i, 2, "//") == 0) {
      end = i;
      break;
    }
  }
  line = line.substr(0, end);
  while (!line.empty() && is_rule_blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && is_rule_blank(line.back())) line.remove_suffix(1);
  return line;
}

struct word {
  std::string_view text;  // a quoted word without its quotes
  bool quoted = false;
};

// Splits a rule at blanks; a word that begins with '"' runs to the next '"'.
// False when a quote is not closed.
bool split_words(std::string_view rule, std::vector<word>& words) {
  std::size_t i = 0;
  while (i < rule.size()) {
    if (is_rule_blank(rule[i])) {
      ++i;
      continue;
    }
    if (rule[i] == '"') {
      const std::size_t close = rule.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      words.push_back({rule.substr(i + 1, close - i - 1), true});
      i = close + 1;
      continue;
    }
    const std::size_t begin = i;
    while (i < rule.size() && !is_rule_blank(rule[i]) && rule[i] != '"') ++i;
    words.push_back({rule.substr(begin, i - begin), false});
  }
  return true;
}

// Decimal digits, or "0x" and hexadecimal digits; at most 0xFFFFFFFF.
bool parse_bytes(std::string_view text, double& value) {
  const bool hex =
      text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (hex) text.remove_prefix(2);
  if (text.empty()) return false;
  const std::uint64_t base = hex ? 16 : 10;
  std::uint64_t number = 0;
  for (const char c : text) {
    if (!(hex ? is_xdigit(c) : is_digit(c))) return false;
    const auto digit = static_cast<std::uint64_t>(xdigit_value(c));
    number = number * base + digit;
    if (number > 0xFFFFFFFFu) return false;
  }
  value = static_cast<double>(number);
  return true;
}

// Decimal digits with an optional fraction, then "%".
bool parse_percent(std::string_view text, double& value) {
  if (text.size() < 2 || text.back() != '%') return false;
  text.remove_suffix(1);
  std::size_t digits = 0;
  std::size_t dots = 0;
  for (const char c : text) {
    if (is_digit(c)) {
      ++digits;
    } else if (c == '.') {
      ++dots;
    } else {
      return false;
    }
  }
  if (digits == 0 || dots > 1) return false;
  // from_chars reads a point as the point, whatever the process's locale.
  const char* end = text.data() + text.size();
  const std::from_chars_result read =
      std::from_chars(text.data(), end, value, std::chars_format::fixed);
  return read.ec == std::errc() && read.ptr == end && std::isfinite(value);
}

// The end of a rule over the history, from the word after "over":
//   20 builds [of BRANCH]
bool parse_window(const std::vector<word>& words, std::size_t next,
                  budget_rule& rule, std::string& expected) {
  const auto at = [&words](std::size_t i) {
    return i < words.size() ? words[i] : word{};
  };
  const word count = at(next++);
  double number = 0;
  if (count.quoted || count.text.size() > 7 ||
      count.text.find_first_not_of("0123456789") != std::string_view::npos ||
      !parse_bytes(count.text, number) || number < 1) {
    expected = "a number of builds (1 or more) after 'over'";
    return false;
  }
  rule.window = static_cast<std::size_t>(number);
  if (at(next).quoted || at(next++).text != "builds") {
    expected = "'builds' after the number of builds";
    return false;
  }
  if (next < words.size()) {
    if (at(next).quoted || at(next++).text != "of" || next >= words.size() ||
        at(next).text.empty()) {
      expected = "'of' and a branch, or the end of the rule, after 'builds'";
      return false;
    }
    rule.branch = std::string(at(next++).text);
  }
  if (next < words.size()) {
    expected = "the end of the rule after the branch";
    return false;
  }
  return true;
}

// Parses one rule; false with what was expected in `expected`.
bool parse_rule(std::string_view text, budget_rule& rule,
                std::string& expected) {
  std::vector<word> words;
  if (!split_words(text, words)) {
    expected = "a closing '\"' after the search text";
    return false;
  }
  std::size_t next = 0;
  const auto at = [&words](std::size_t i) {
    return i < words.size() ? words[i] : word{};
  };
  const auto shown = [](const word& w) {
    return w.quoted ? "'\"" + std::string(w.text) + "\"'"
                    : "'" + std::string(w.text) + "'";
  };

  const word subject = at(next++);
  if (!subject.quoted && subject.text == "RAM") {
    rule.what = budget_rule::subject::ram;
  } else if (!subject.quoted && subject.text == "ROM") {
    rule.what = budget_rule::subject::rom;
  } else if (!subject.quoted && subject.text == "SEGMENT") {
    rule.what = budget_rule::subject::segment;
    const word index = at(next++);
    double number = 0;
    if (index.quoted || index.text.empty() || index.text.size() > 9 ||
        index.text.find_first_not_of("0123456789") != std::string_view::npos ||
        !parse_bytes(index.text, number)) {
      expected = "a segment number (0, 1, ...) after SEGMENT";
      return false;
    }
    rule.segment = static_cast<std::size_t>(number);
  } else if (!subject.quoted && subject.text == "SEARCH") {
    rule.what = budget_rule::subject::search;
    const word search = at(next++);
    if (!search.quoted) {
      expected = "a search text in double quotes after SEARCH";
      return false;
    }
    rule.search = std::string(search_name(search.text));
  } else {
    expected = "RAM, ROM, SEGMENT or SEARCH at the start of the rule";
    return false;
  }

  const word kind = at(next++);
  if (!kind.quoted && kind.text == "max") {
    rule.limit_kind = budget_rule::kind::max;
  } else if (!kind.quoted && kind.text == "growth") {
    rule.limit_kind = budget_rule::kind::growth;
  } else {
    expected = "max or growth after " + shown(at(next - 2));
    return false;
  }

  const word limit = at(next++);
  rule.percent = !limit.text.empty() && limit.text.back() == '%';
  if (limit.quoted || !(rule.percent ? parse_percent(limit.text, rule.limit)
                                     : parse_bytes(limit.text, rule.limit))) {
    expected = "a limit after " + shown(kind) +
               ": bytes such as 2048 or 0x800, or a percentage such as 90%";
    return false;
  }

  if (rule.limit_kind == budget_rule::kind::growth && !at(next).quoted &&
      at(next).text == "over") {
    return parse_window(words, next + 1, rule, expected);
  }
  if (next < words.size()) {
    expected = "the end of the rule after " + shown(limit);
    return false;
  }
  return true;
}

}  // namespace

bool parse_budget(std::string_view text, std::vector<budget_rule>& rules,
                  budget_error& error) {
  const bool blank = std::all_of(text.begin(), text.end(), is_space);
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    const std::string_view rule_part = rule_text(line);
    if (rule_part.empty()) continue;
    budget_rule rule;
    rule.line = number;
    rule.text = std::string(rule_part);
    if (!parse_rule(rule_part, rule, error.expected)) {
      error.line = number;
      return false;
    }
    rules.push_back(std::move(rule));
  }
  if (rules.empty()) {
    error.line = 0;
    error.expected = std::string("at least one rule such as 'ROM max 90%'; ") +
                     (blank ? "the file is empty"
                            : "the file holds only comments and blank lines");
    return false;
  }
  return true;
}

budget_read read_budget(const std::string& path,
                        std::vector<budget_rule>& rules, std::string& message) {
  std::string text;
  if (!read_text_file(path, text)) {
    message = "cannot read the budget file '" + path + "'";
    return budget_read::unreadable;
  }
  budget_error error;
  if (!parse_budget(text, rules, error)) {
    message = path + (error.line == 0 ? "" : ":" + std::to_string(error.line)) +
              ": expected " + error.expected;
    return budget_read::malformed;
  }
  return budget_read::ok;
}

}  // namespace morvek
