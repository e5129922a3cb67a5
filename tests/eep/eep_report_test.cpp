/*
 * Tests the EEP size report: the text print_eep_report writes for a set of sizes, the figures
 * compute_eep_figures derives from them, and the result and messages of run_eep_report for a good
 * source file and for failing inputs. Golden texts pin the exact spacing of every line. A "<nan>"
 * marker in a golden is replaced at run time by whatever format_pct_used prints for 0 / 0, so the
 * comparison does not depend on how the standard library spells not-a-number. Figures are checked
 * field by field, with -1 marking a percentage that must be not-a-number.
 */
#include "eep/eep_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "common/pct_used.h"
#include "test_util.h"

namespace morvek {
namespace {

// 0 / 0 computed at run time, as the report does; its text is the standard
// library's.
std::string nan_percent_line() {
  // volatile forces the read of zero at run time, so the 0 * 100 / 0 is evaluated like the
  // report's division rather than folded into a constant.
  volatile double zero = 0.0;
  const std::string line = format_pct_used(zero * 100.0 / zero);
  // If the formatted line held no "nan", every golden using the marker would compare against the
  // wrong text, so the test fails here first.
  EXPECT_NE(line.find("nan"), std::string::npos) << line;
  return line;
}

// The golden text with "<nan>" standing for the not-a-number percentage.
std::string golden(std::string text) {
  const std::string marker = "<nan>";
  // Each pass searches again from the start of the text, so every marker is replaced, however many
  // the golden holds.
  for (std::size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker)) {
    text.replace(at, marker.size(), nan_percent_line());
  }
  return text;
}

std::string printed(const eep_sizes& sizes) {
  std::ostringstream out;
  print_eep_report(sizes, out);
  return out.str();
}

const char* const kExampleReport =
    "\n"
    "EEP size analyze: \n"
    "\n"
    " Total:     1000\n"
    "Pct Used:  25.0%\n"
    " used:      250\n"
    " Free:      750\n"
    "\n"
    "Once Data: \n"
    " Total:     400\n"
    "Pct Used:  25.0%\n"
    " Used:      100\n"
    " Free:      300\n"
    "\n"
    "Triple Data:\n"
    " Total:     600\n"
    "Pct Used:  25.0%\n"
    " Used:      150\n"
    " Free:      450\n"
    "\n";

TEST(EepReport, PrintsThreeBlocks) {
  // The fields are once size, triple size, once free, triple free. Once: total 100 + 300 = 400,
  // used 100. Triple counts three copies: total 3 x (50 + 150) = 600, used 3 x 50 = 150, free 450.
  // Overall: total 400 + 600 = 1000, used 250, free 750. Each block is 25.0%.
  EXPECT_EQ(printed({100, 50, 300, 150}), kExampleReport);
}

TEST(EepReport, WrapsAt32BitsAndPrintsZeroByZeroAsNotANumber) {
  // 3 x 2^31 wraps to 2^31; 3 x (2^31 + 2^30) wraps to 2^30. The triple
  // percentage comes from the one-copy figures, not from the wrapped lines.
  const eep_sizes sizes{0, 0x80000000u, 0, 0x40000000u};
  // The first block's total wraps to 2^30 while its used is 2^31, so its percentage is 2^31 / 2^30
  // = 200.0%. The once block is 0 / 0 and prints the not-a-number line. The triple block's 66.7%
  // is 2^31 / (2^31 + 2^30).
  EXPECT_EQ(printed(sizes), golden("\n"
                                   "EEP size analyze: \n"
                                   "\n"
                                   " Total:     1073741824\n"
                                   "Pct Used: 200.0%\n"
                                   " used:      2147483648\n"
                                   " Free:      3221225472\n"
                                   "\n"
                                   "Once Data: \n"
                                   " Total:     0\n"
                                   "<nan>\n"
                                   " Used:      0\n"
                                   " Free:      0\n"
                                   "\n"
                                   "Triple Data:\n"
                                   " Total:     1073741824\n"
                                   "Pct Used:  66.7%\n"
                                   " Used:      2147483648\n"
                                   " Free:      3221225472\n"
                                   "\n"));
}

TEST(EepReport, Figures) {
  // Expected figures for each input. In the second case, once total 2^31 + 2^31 wraps to 0, so
  // used / 0 gives infinity for the total and once percentages, and the empty triple data gives 0
  // / 0.
  const struct {
    const char* what;
    eep_sizes sizes;
    std::uint32_t total, used, free, once_total, triple_total, triple_used,
        triple_free;
    double total_percent, once_percent, triple_percent;  // -1: not a number
  } cases[] = {
      {"once data only", {16, 0, 0, 0}, 16, 16, 0, 16, 0, 0, 0, 100, 100, -1},
      {"a wrapped once total divides by 0",
       {0x80000000u, 0, 0x80000000u, 0},
       0,
       0x80000000u,
       0x80000000u,
       0,
       0,
       0,
       0,
       HUGE_VAL,
       HUGE_VAL,
       -1},
      {"triple data counts three times",
       {1, 2, 3, 4},
       1 + 3 + 3 * (2 + 4),
       1 + 3 * 2,
       3 + 3 * 4,
       4,
       18,
       6,
       12,
       7 * 100.0 / 22,
       25,
       2 * 100.0 / 6},
  };
  for (const auto& c : cases) {
    const eep_figures f = compute_eep_figures(c.sizes);
    EXPECT_EQ(f.total, c.total) << c.what;
    EXPECT_EQ(f.used, c.used) << c.what;
    EXPECT_EQ(f.free, c.free) << c.what;
    EXPECT_EQ(f.once_total, c.once_total) << c.what;
    EXPECT_EQ(f.triple_total, c.triple_total) << c.what;
    EXPECT_EQ(f.triple_used, c.triple_used) << c.what;
    EXPECT_EQ(f.triple_free, c.triple_free) << c.what;
    const double actual[] = {f.total_percent, f.once_percent, f.triple_percent};
    const double expected[] = {c.total_percent, c.once_percent,
                               c.triple_percent};
    for (int i = 0; i < 3; ++i) {
      // A negative expected value means not-a-number. Such a value compares unequal to everything,
      // so it is tested with isnan instead of EXPECT_DOUBLE_EQ.
      if (expected[i] < 0) {
        EXPECT_TRUE(std::isnan(actual[i])) << c.what << " #" << i;
      } else {
        EXPECT_DOUBLE_EQ(actual[i], expected[i]) << c.what << " #" << i;
      }
    }
  }
}

// The good file gives OnceDataSize 0x64 = 100, OnceDataFree 0x12C = 300, TrippleDataSize 0x32 = 50
// and TrippleDataFree 0x96 = 150. These are the sizes of PrintsThreeBlocks, so its output must be
// kExampleReport.
TEST(RunEepReport, ReportAndFailureMessages) {
  morvek_test::scoped_file good(
      "/* EepPrj.src */\n"
      "_KwoEep_nOnceDataSize\n    0x0064;\n"
      "_KwoEep_nOnceDataFree\n    0x012C;\n"
      "_KwoEep_nTrippleDataSize\n    0x0032;\n"
      "_KwoEep_nTrippleDataFree\n    0x0096;\n",
      ".src");
  // The file ends after a name, before its value, which gives the "File end" message.
  morvek_test::scoped_file no_end("/* EepPrj.src */\n_KwoEep_nOnceDataSize\n",
                                  ".src");
  const struct {
    const char* what;
    std::string path;
    bool ok;
    std::string printed;
  } cases[] = {
      {"report", good.path(), true, kExampleReport},
      {"no name", "", false, "Morvek:\tNo eep file name.\n"},
      {"missing file", "/nonexistent/dir/EepPrj.src", false,
       "Morvek:\tInvalid eep file.\n"},
      {"directory", std::filesystem::temp_directory_path().string(), false,
       "Morvek:\tInvalid eep file.\n"},
      {"file end", no_end.path(), false,
       "File end\nerror in the analyze EEP size: \n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    // Both the boolean result and the whole text written to the given stream are compared, so any
    // extra output fails the case.
    EXPECT_EQ(run_eep_report(c.path, out), c.ok) << c.what;
    EXPECT_EQ(out.str(), c.printed) << c.what;
  }
}

}  // namespace
}  // namespace morvek
