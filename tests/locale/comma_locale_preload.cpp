// Loaded into Morvek and morvek-ci with LD_PRELOAD, it runs before their
// main and gives the process a comma-decimal locale, the worst case for a
// program that prints numbers for other programs to read:
// - C++: the global locale and the locale of std::cout and std::cerr group
//   digits by three with "." and write "," before the decimals (a numpunct
//   facet of its own, so no system locale is needed);
// - C: LC_ALL set to MORVEK_C_LOCALE (for example de_DE.UTF-8), which
//   printf, strtod and localeconv follow.
// With MORVEK_LOCALE_PROBE set it writes 1048576.5 through both to the
// error stream, so the test can see that the locale is in force.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>

namespace {

class comma_numpunct : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

struct comma_locale {
  comma_locale() {
    const char* c_locale = std::getenv("MORVEK_C_LOCALE");
    if (c_locale != nullptr && *c_locale != '\0' &&
        std::setlocale(LC_ALL, c_locale) == nullptr) {
      std::fprintf(stderr, "comma_locale: no C locale %s\n", c_locale);
      std::exit(99);
    }
    const std::locale comma(std::locale::classic(), new comma_numpunct);
    std::locale::global(comma);
    std::cout.imbue(comma);
    std::cerr.imbue(comma);
    if (std::getenv("MORVEK_LOCALE_PROBE") != nullptr) {
      std::ostringstream text;
      text.precision(1);
      text << std::fixed << 1048576.5;
      std::fprintf(stderr, "%s %.1f\n", text.str().c_str(), 1048576.5);
    }
  }
};

const comma_locale installed;

}  // namespace
