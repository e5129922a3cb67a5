/*
 * Reads the memory layout out of the text of a GNU ld linker script. tokenize splits the text into
 * words and single punctuation marks, each with its line, dropping comments. parse_ld_script looks
 * for "MEMORY {" and "SECTIONS {" anywhere in the tokens and hands a shared position to
 * read_regions or read_sections, which advance it past the block. read_regions evaluates ORIGIN
 * and LENGTH with expression_reader, which may refer only to regions read before the current one.
 * Only a bad region or a missing MEMORY block stops the parse; SECTIONS is read leniently.
 */
#include "ci/ld_script.h"

#include "common/char_class.h"

// The parts of a linker script that say where memory is:
//   MEMORY
//   {
//     FLASH (rx)  : ORIGIN = 0x08000000, LENGTH = 1024K  /* on-chip flash */
//     ram (wxa!ri) : ORIGIN = 0x80000000, LENGTH = 16K
//   }
//   SECTIONS { .text : { *(.text*) } >FLASH   .data : { ... } >RAM AT> FLASH }
// A region whose length is a symbol cannot be read:
//   text (rx) : ORIGIN = 0, LENGTH = __TEXT_REGION_LENGTH__

namespace morvek {

namespace {

struct token {
  std::string text;
  std::size_t line = 0;
  bool word = false;  // a name or a number; otherwise one punctuation mark
};

// Dots, digits and "$" count as word characters, so ".text", "0x08000000" and "1024K" each come
// out as one token, while "-" and "+" stay apart.
bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || is_digit(c) ||
         c == '_' || c == '.' || c == '$';
}

std::vector<token> tokenize(std::string_view text) {
  std::vector<token> tokens;
  std::size_t line = 1;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '\n') {
      ++line;
      ++pos;
    } else if (is_space(c)) {
      ++pos;
    } else if (text.compare(pos, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", pos + 2);
      const std::size_t stop =
          end == std::string_view::npos ? text.size() : end + 2;
      // Newlines inside a block comment are still counted, so later tokens keep their right line;
      // an unclosed comment runs to the end of the text.
      for (std::size_t i = pos; i < stop; ++i) line += text[i] == '\n';
      pos = stop;
    } else if (text.compare(pos, 2, "//") == 0) {
      while (pos < text.size() && text[pos] != '\n') ++pos;
    } else if (is_word_char(c)) {
      const std::size_t begin = pos;
      while (pos < text.size() && is_word_char(text[pos])) ++pos;
      tokens.push_back(
          {std::string(text.substr(begin, pos - begin)), line, true});
    } else {
      // Every other character is its own token, so "AT>" comes out as "AT" and ">", and "!" in
      // attributes is separate too.
      tokens.push_back({std::string(1, c), line, false});
      ++pos;
    }
  }
  return tokens;
}

// An expression of the MEMORY block, read from the tokens at `pos`.
class expression_reader {
 public:
  // pos is the caller's own position, so reading moves it past the expression. This is recursive
  // descent: sums of products of factors, so * and / bind tighter than + and -, each evaluated
  // left to right. Example: "128K - 0x100" gives 131072 - 256 = 130816. All arithmetic is in
  // uint64_t and wraps modulo 2 to the 64.
  expression_reader(const std::vector<token>& tokens, std::size_t& pos,
                    const std::vector<ld_region>& regions)
      : tokens_(tokens), pos_(pos), regions_(regions) {}

  bool read(std::uint64_t& value) { return sum(value); }
  const std::string& error() const { return error_; }

 private:
  bool at(const char* text) const {
    return pos_ < tokens_.size() && tokens_[pos_].text == text;
  }

  bool sum(std::uint64_t& value) {
    if (!product(value)) return false;
    while (at("+") || at("-")) {
      const bool plus = at("+");
      ++pos_;
      std::uint64_t right = 0;
      if (!product(right)) return false;
      value = plus ? value + right : value - right;
    }
    return true;
  }

  bool product(std::uint64_t& value) {
    if (!factor(value)) return false;
    while (at("*") || at("/")) {
      const bool times = at("*");
      ++pos_;
      std::uint64_t right = 0;
      if (!factor(right)) return false;
      if (!times && right == 0) return fail("division by zero");
      value = times ? value * right : value / right;
    }
    return true;
  }

  bool factor(std::uint64_t& value) {
    if (pos_ >= tokens_.size()) return fail("the expression ends early");
    if (at("(")) {
      ++pos_;
      if (!sum(value)) return false;
      if (!at(")")) return fail("')' expected");
      ++pos_;
      return true;
    }
    if (at("-")) {
      ++pos_;
      if (!factor(value)) return false;
      value = 0 - value;
      return true;
    }
    const token& word = tokens_[pos_];
    // A punctuation mark where a number or name belongs, such as a second "+".
    if (!word.word) return fail("'" + word.text + "' where a number belongs");
    ++pos_;
    // In expressions only the upper-case ORIGIN and LENGTH are taken as functions; any other word
    // must be a number.
    if (word.text == "ORIGIN" || word.text == "LENGTH") {
      return region_value(word.text == "ORIGIN", value);
    }
    return number(word.text, value);
  }

  // Expects exactly "(", a name and ")". The lookup is over the regions already stored, and the
  // region being read is stored only after both its values are read, so it cannot refer to itself.
  // Example: ORIGIN(FLASH) + LENGTH(FLASH).
  bool region_value(bool origin, std::uint64_t& value) {
    if (!at("(") || pos_ + 2 >= tokens_.size() ||
        tokens_[pos_ + 2].text != ")") {
      return fail("ORIGIN(region) or LENGTH(region) expected");
    }
    const std::string& name = tokens_[pos_ + 1].text;
    pos_ += 3;
    for (const ld_region& region : regions_) {
      if (region.name == name) {
        value = origin ? region.origin : region.length;
        return true;
      }
    }
    return fail("no region '" + name + "' before this one");
  }

  bool number(const std::string& text, std::uint64_t& value) {
    // A word that does not start with a digit is a symbol, such as __TEXT_REGION_LENGTH__, whose
    // value cannot be known here.
    if (text.empty() || !is_digit(text[0])) {
      return fail("cannot evaluate '" + text + "'; write the number");
    }
    std::size_t end = text.size();
    std::uint64_t factor = 1;
    switch (text.back()) {
      case 'K':
      case 'k':
        factor = 1024;
        break;
      case 'M':
      case 'm':
        factor = 1024 * 1024;
        break;
      case 'G':
      case 'g':
        factor = 1024ull * 1024 * 1024;
        break;
      default:
        break;
    }
    if (factor != 1) --end;
    std::size_t begin = 0;
    unsigned base = 10;
    // Example: "1024K" has its K removed and is read as decimal 1024, then times 1024 gives
    // 1048576; "0x20000000" is hexadecimal; "010" is octal 8.
    if (end > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
      base = 16;
      begin = 2;
    } else if (end > 1 && text[0] == '0') {
      base = 8;
      begin = 1;
    }
    value = 0;
    for (std::size_t i = begin; i < end; ++i) {
      const int digit = xdigit_value(text[i]);
      if (digit < 0 || static_cast<unsigned>(digit) >= base) {
        return fail("'" + text + "' is not a number");
      }
      value = value * base + static_cast<std::uint64_t>(digit);
      // The bound holds the digits at most 0xFFFFFFFFF; the K, M or G factor is applied after the
      // loop.
      if (value > 0xFFFFFFFFFull) return fail("'" + text + "' is too large");
    }
    value *= factor;
    return true;
  }

  bool fail(std::string message) {
    // Only the first message is kept, so an inner error is not replaced by the outer calls that
    // fail after it.
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  const std::vector<token>& tokens_;
  std::size_t& pos_;
  const std::vector<ld_region>& regions_;
  std::string error_;
};

bool is_keyword(const token& word, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (word.text == name) return true;
  }
  return false;
}

std::string at_line(std::size_t line) {
  return "line " + std::to_string(line) + ": ";
}

// The regions between the braces of MEMORY, from `pos` just after "{".
bool read_regions(const std::vector<token>& tokens, std::size_t& pos,
                  ld_script& script, std::string& message) {
  // Each region is a name, optional "(attributes)", ":", then ORIGIN and LENGTH. When the tokens
  // end before a "}", the loop stops and the regions read so far are kept.
  while (pos < tokens.size() && tokens[pos].text != "}") {
    ld_region region;
    const token& name = tokens[pos];
    if (!name.word) {
      message = at_line(name.line) + "a region name expected, found '" +
                name.text + "'";
      return false;
    }
    region.name = name.text;
    region.line = name.line;
    ++pos;
    if (pos < tokens.size() && tokens[pos].text == "(") {
      ++pos;
      while (pos < tokens.size() && tokens[pos].text != ")") {
        // Attribute tokens are joined without blanks, so "rw !x" is stored as "rw!x".
        region.attributes += tokens[pos++].text;
      }
      ++pos;
    }
    if (pos >= tokens.size() || tokens[pos].text != ":") {
      message = at_line(name.line) + "':' expected after the region '" +
                region.name + "'";
      return false;
    }
    ++pos;
    for (const bool origin : {true, false}) {
      // The comma is optional before both values, so "ORIGIN = a, LENGTH = b" and "ORIGIN = a
      // LENGTH = b" read alike; ORIGIN must come before LENGTH.
      if (pos < tokens.size() && tokens[pos].text == ",") ++pos;
      if (pos + 1 >= tokens.size() ||
          !is_keyword(
              tokens[pos],
              origin
                  ? std::initializer_list<const char*>{"ORIGIN", "org", "o"}
                  : std::initializer_list<const char*>{"LENGTH", "len", "l"}) ||
          tokens[pos + 1].text != "=") {
        message = at_line(name.line) + (origin ? "ORIGIN" : "LENGTH") +
                  " = expected in the region '" + region.name + "'";
        return false;
      }
      pos += 2;
      expression_reader reader(tokens, pos, script.regions);
      std::uint64_t& value = origin ? region.origin : region.length;
      if (!reader.read(value)) {
        message = at_line(name.line) + "the " +
                  (origin ? std::string("ORIGIN") : std::string("LENGTH")) +
                  " of '" + region.name + "': " + reader.error();
        return false;
      }
    }
    script.regions.push_back(std::move(region));
  }
  // Steps past the closing "}" so that the caller's position is just after the block.
  ++pos;
  return true;
}

// The output sections at the outer level of SECTIONS: a statement that
// starts with a name and has a ":" before its "{", and the regions after
// its "}".
void read_sections(const std::vector<token>& tokens, std::size_t& pos,
                   ld_script& script) {
  // depth counts braces from 1 inside SECTIONS; statement marks the first token of the current
  // statement, and colon records whether a ":" has been seen in it.
  int depth = 1;
  std::size_t statement = pos;
  bool colon = false;
  while (pos < tokens.size() && depth > 0) {
    const token& current = tokens[pos];
    if (current.text == "{") {
      // An outer "{" opens an output section only after a word and a ":". Example: "/DISCARD/ : {
      // ... }" starts with "/", not a word, so it is not recorded and its braces only change
      // depth.
      if (depth == 1 && colon && tokens[statement].word) {
        // Skip the body, then read "> REGION" and "AT> REGION".
        int inner = 1;
        ++pos;
        while (pos < tokens.size() && inner > 0) {
          if (tokens[pos].text == "{") ++inner;
          if (tokens[pos].text == "}") --inner;
          ++pos;
        }
        ld_output_section section;
        section.name = tokens[statement].text;
        // The trailing "> REGION", "AT > REGION" and ": phdr" are read in any order until some
        // other token comes.
        while (pos + 1 < tokens.size()) {
          if (tokens[pos].text == ">" && tokens[pos + 1].word) {
            section.region = tokens[pos + 1].text;
            pos += 2;
          } else if (tokens[pos].text == "AT" && pos + 2 < tokens.size() &&
                     tokens[pos + 1].text == ">" && tokens[pos + 2].word) {
            section.load_region = tokens[pos + 2].text;
            pos += 3;
          } else if (tokens[pos].text == ":" && tokens[pos + 1].word) {
            pos += 2;  // a program header
          } else {
            break;
          }
        }
        script.sections.push_back(std::move(section));
        statement = pos;
        colon = false;
        // pos already stands after the section's tail, so the ++pos below must be skipped.
        continue;
      }
      ++depth;
    } else if (current.text == "}") {
      // The "}" that closes SECTIONS drops depth to 0; the ++pos below then leaves pos just after
      // it.
      --depth;
      statement = pos + 1;
      colon = false;
    } else if (current.text == ";") {
      statement = pos + 1;
      colon = false;
    } else if (current.text == ":") {
      colon = true;
    }
    ++pos;
  }
}

}  // namespace

bool parse_ld_script(std::string_view text, ld_script& script,
                     std::string& message) {
  const std::vector<token> tokens = tokenize(text);
  bool has_memory = false;
  for (std::size_t pos = 0; pos + 1 < tokens.size(); ++pos) {
    if (tokens[pos].text == "MEMORY" && tokens[pos + 1].text == "{") {
      pos += 2;
      if (!read_regions(tokens, pos, script, message)) return false;
      has_memory = true;
      // read_regions leaves pos on the token after "}"; stepping back keeps the loop's ++pos from
      // skipping it. Several MEMORY blocks add their regions together.
      --pos;
    } else if (tokens[pos].text == "SECTIONS" && tokens[pos + 1].text == "{") {
      pos += 2;
      read_sections(tokens, pos, script);
      --pos;
    }
  }
  // A script with only SECTIONS, or an empty MEMORY block, is refused.
  if (!has_memory || script.regions.empty()) {
    message = "no MEMORY block with regions";
    return false;
  }
  return true;
}

}  // namespace morvek
