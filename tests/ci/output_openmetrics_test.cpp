/*
 * Tests the OpenMetrics and Prometheus output. parse_metric_labels checks --label NAME=VALUE
 * arguments, and print_metrics writes a build_snapshot's RAM, ROM and per-search figures as
 * gauges, with those labels on every sample. The Prometheus text is compared with the OpenMetrics
 * text once the UNIT lines and the EOF marker are taken out of the latter.
 */
#include "ci/output_openmetrics.h"

#include <gtest/gtest.h>

#include <sstream>

namespace morvek {
namespace {

TEST(ParseMetricLabels, TakesNameValuePairsPrometheusAccepts) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;  // empty: accepted
  } cases[] = {
      {{"board=orbo", "_x9=a=b", "empty="}, ""},
      {{"board"}, "--label 'board': expected NAME=VALUE"},
      {{"=x"}, "--label '=x': no label name before '='"},
      {{"9a=x"}, "--label '9a=x': a label name starts with a letter or '_'"},
      {{"a-b=x"},
       "--label 'a-b=x': a label name has only letters, digits and '_'"},
      {{"__name__=x"},
       "--label '__name__=x': label names starting with '__' are reserved"},
      {{"segment=1"},
       "--label 'segment=1': the label 'segment' is the metrics' own"},
      {{"a=1", "a=2"}, "--label 'a=2': the label 'a' is given twice"},
      {{"a=\xFF"}, "--label 'a=\xFF': the value is not UTF-8 text"},
  };
  for (const auto& c : cases) {
    std::vector<metric_label> labels;
    std::string message;
    // The call returns true exactly when the message stays empty, and it stops at the first bad
    // argument: in the duplicate case 'a=1' passes and 'a=2' is named.
    EXPECT_EQ(parse_metric_labels(c.arguments, labels, message),
              *c.message == '\0')
        << c.message;
    EXPECT_EQ(message, c.message);
  }
  std::vector<metric_label> labels;
  std::string message;
  // Only the first '=' splits the argument, so '_x9=a=b' gives the name '_x9' and the value 'a=b'.
  ASSERT_TRUE(parse_metric_labels({"_x9=a=b"}, labels, message));
  EXPECT_EQ(labels[0].name, "_x9");
  EXPECT_EQ(labels[0].value, "a=b");
}

build_snapshot small_build() {
  build_snapshot build;
  // The printed gauges show the order of these figures: total then used, 256 and 10.375 for RAM,
  // 4096 and 1024 for ROM.
  build.ram = {256, 10.375, 4.05};
  build.rom = {4096, 1024, 25};
  // Each search text ends in a blank that the label value drops. The second search repeats the
  // first text and yields no sample of its own, so the first one's 512 stands.
  build.searches = {{"a\\b \"c\"\nd ", 512, 50},
                    {"a\\b \"c\"\nd ", 0, 0},  // the same text again
                    {".data ", 0, 0}};
  return build;
}

TEST(PrintMetrics, SamplesWithTheBuildsLabelsEscaped) {
  std::ostringstream out;
  print_metrics(small_build(), {{"board", "x\"y\\"}},
                metrics_format::openmetrics, out);
  EXPECT_EQ(out.str(),
            "# HELP morvek_ram_used_bytes RAM used (a bit section counts an "
            "eighth of a byte per bit).\n"
            "# TYPE morvek_ram_used_bytes gauge\n"
            "# UNIT morvek_ram_used_bytes bytes\n"
            "morvek_ram_used_bytes{board=\"x\\\"y\\\\\"} 10.375\n"
            "# HELP morvek_ram_total_bytes RAM size: the MEMORY entries "
            "together.\n"
            "# TYPE morvek_ram_total_bytes gauge\n"
            "# UNIT morvek_ram_total_bytes bytes\n"
            "morvek_ram_total_bytes{board=\"x\\\"y\\\\\"} 256\n"
            "# HELP morvek_rom_used_bytes ROM used: the program sections "
            "together.\n"
            "# TYPE morvek_rom_used_bytes gauge\n"
            "# UNIT morvek_rom_used_bytes bytes\n"
            "morvek_rom_used_bytes{board=\"x\\\"y\\\\\"} 1024\n"
            "# HELP morvek_rom_total_bytes ROM size: the PROGRAM entries "
            "together.\n"
            "# TYPE morvek_rom_total_bytes gauge\n"
            "# UNIT morvek_rom_total_bytes bytes\n"
            "morvek_rom_total_bytes{board=\"x\\\"y\\\\\"} 4096\n"
            "# HELP morvek_search_used_bytes ROM bytes that a search of the "
            "memory definition accounts.\n"
            "# TYPE morvek_search_used_bytes gauge\n"
            "# UNIT morvek_search_used_bytes bytes\n"
            "morvek_search_used_bytes{board=\"x\\\"y\\\\\",search=\"a\\\\b "
            "\\\"c\\\"\\nd\"} 512\n"
            "morvek_search_used_bytes{board=\"x\\\"y\\\\\",search=\".data\"} "
            "0\n"
            "# HELP morvek_search_total_bytes ROM used, of which a search "
            "takes its share.\n"
            "# TYPE morvek_search_total_bytes gauge\n"
            "# UNIT morvek_search_total_bytes bytes\n"
            "morvek_search_total_bytes{board=\"x\\\"y\\\\\",search=\"a\\\\b "
            "\\\"c\\\"\\nd\"} 1024\n"
            "morvek_search_total_bytes{board=\"x\\\"y\\\\\",search=\".data\"} "
            "1024\n"
            "# EOF\n");
}

TEST(PrintMetrics, PrometheusTextIsOpenMetricsWithoutUnitsAndEof) {
  std::ostringstream open_metrics;
  std::ostringstream prometheus;
  print_metrics(small_build(), {}, metrics_format::openmetrics, open_metrics);
  print_metrics(small_build(), {}, metrics_format::prometheus, prometheus);
  std::istringstream lines(open_metrics.str());
  std::string expected;
  for (std::string line; std::getline(lines, line);) {
    // Keeps every line except the OpenMetrics-only ones, UNIT and EOF, to build the text the
    // Prometheus format must give.
    if (line.rfind("# UNIT ", 0) != 0 && line != "# EOF") {
      expected += line + "\n";
    }
  }
  EXPECT_EQ(prometheus.str(), expected);
  // Without labels a sample has no braces at all, as the ROM used line shows.
  EXPECT_NE(expected.find("\nmorvek_rom_used_bytes 1024\n"), std::string::npos);
}

}  // namespace
}  // namespace morvek
