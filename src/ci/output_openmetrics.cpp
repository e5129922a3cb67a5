/*
 * Validates user-supplied build labels and writes one build's figures as gauge families in
 * OpenMetrics or Prometheus text. parse_metric_labels checks each NAME=VALUE argument with
 * label_name_fault, a set of names already seen and a UTF-8 check, stopping at the first fault.
 * print_metrics builds a metrics_printer, which formats the build labels once. It then emits the
 * RAM, ROM, per-segment and per-search families in a fixed order and closes with end(), which
 * writes something only for OpenMetrics.
 */
#include "ci/output_openmetrics.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <set>
#include <sstream>
#include <string_view>

#include "ci/utf8_text.h"

namespace morvek {

namespace {

bool is_name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

// Why `name` cannot be a label of the build; empty when it can.
std::string label_name_fault(std::string_view name) {
  // Checks run in order and the first fault wins: "__x" passes the character checks and then fails
  // on the reserved prefix.
  if (name.empty()) return "no label name before '='";
  if (!is_name_start(name[0])) {
    return "a label name starts with a letter or '_'";
  }
  for (const char c : name) {
    if (!is_name_char(c)) {
      return "a label name has only letters, digits and '_'";
    }
  }
  if (name.substr(0, 2) == "__") {
    return "label names starting with '__' are reserved";
  }
  if (name == "segment" || name == "search") {
    return "the label '" + std::string(name) + "' is the metrics' own";
  }
  return std::string();
}

}  // namespace

bool parse_metric_labels(const std::vector<std::string>& arguments,
                         std::vector<metric_label>& labels,
                         std::string& message) {
  labels.clear();
  std::set<std::string> names;
  for (const std::string& argument : arguments) {
    const std::size_t equals = argument.find('=');
    std::string fault;
    if (equals == std::string::npos) {
      fault = "expected NAME=VALUE";
    } else {
      const std::string name = argument.substr(0, equals);
      const std::string value = argument.substr(equals + 1);
      fault = label_name_fault(name);
      // The duplicate test comes after the name check, so an invalid name is reported as invalid
      // even when repeated. A value counts as UTF-8 exactly when valid_utf8 returns it unchanged.
      if (fault.empty() && !names.insert(name).second) {
        fault = "the label '" + name + "' is given twice";
      }
      if (fault.empty() && valid_utf8(value) != value) {
        fault = "the value is not UTF-8 text";
      }
      labels.push_back({name, value});
    }
    // The first faulty argument ends the loop with false. The message quotes the argument as
    // given; for example, "x" gives "--label 'x': expected NAME=VALUE".
    if (!fault.empty()) {
      message = "--label '" + argument + "': " + fault;
      return false;
    }
  }
  return true;
}

namespace {

std::string label_value(const std::string& text) {
  std::string result;
  for (const char c : text) {
    // Only backslash, double quote and line feed are escaped; every other byte, multi-byte UTF-8
    // included, is copied as is.
    if (c == '\\') {
      result += "\\\\";
    } else if (c == '"') {
      result += "\\\"";
    } else if (c == '\n') {
      result += "\\n";
    } else {
      result += c;
    }
  }
  return result;
}

// Whole numbers without a point; eighths of a byte (bit sections) and other
// fractions exactly. A point whatever the process's locale.
std::string sample_value(double value) {
  // NaN and infinities take the formats' own spellings before any stream formatting.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  std::ostringstream text;
  text.imbue(std::locale::classic());
  // Whole values below 1e15 print without a point, so 14164.0 gives "14164". Other values use 17
  // significant digits, enough to give back the same double, so 0.125 gives "0.125".
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    text << std::fixed << std::setprecision(0) << value;
  } else {
    text << std::setprecision(17) << value;
  }
  return text.str();
}

struct sample {
  std::string label;  // "segment", "search"; empty: none of its own
  std::string label_value;
  double value = 0;
};

// Holds the output stream and format for one print_metrics call; build labels are rendered once in
// the constructor and prefixed to every sample.
class metrics_printer {
 public:
  metrics_printer(const std::vector<metric_label>& labels,
                  metrics_format format, std::ostream& out)
      : format_(format), out_(out) {
    for (const metric_label& label : labels) {
      build_labels_ += label.name + "=\"" + label_value(label.value) + "\",";
    }
  }

  // One gauge family in bytes; nothing for a family without samples.
  void family(const std::string& name, const char* help,
              const std::vector<sample>& samples) {
    if (samples.empty()) return;
    out_ << "# HELP " << name << ' ' << help << '\n';
    out_ << "# TYPE " << name << " gauge\n";
    if (format_ == metrics_format::openmetrics) {
      out_ << "# UNIT " << name << " bytes\n";
    }
    for (const sample& each : samples) {
      // Each sample copies the build labels and may add its own, and the trailing comma is then
      // dropped. With no labels at all the braces are left out, as in "morvek_ram_used_bytes
      // 14164".
      std::string labels = build_labels_;
      if (!each.label.empty()) {
        labels += each.label + "=\"" + label_value(each.label_value) + "\",";
      }
      out_ << name;
      if (!labels.empty()) {
        labels.pop_back();
        out_ << '{' << labels << '}';
      }
      out_ << ' ' << sample_value(each.value) << '\n';
    }
  }

  void end() {
    if (format_ == metrics_format::openmetrics) out_ << "# EOF\n";
  }

 private:
  metrics_format format_;
  std::ostream& out_;
  std::string build_labels_;  // name="value", each followed by a comma
};

}  // namespace

void print_metrics(const build_snapshot& build,
                   const std::vector<metric_label>& labels,
                   metrics_format format, std::ostream& out) {
  metrics_printer printer(labels, format, out);
  printer.family("morvek_ram_used_bytes",
                 "RAM used (a bit section counts an eighth of a byte per bit).",
                 {{"", "", build.ram.used}});
  printer.family("morvek_ram_total_bytes",
                 "RAM size: the MEMORY entries together.",
                 {{"", "", build.ram.total}});
  printer.family("morvek_rom_used_bytes",
                 "ROM used: the program sections together.",
                 {{"", "", build.rom.used}});
  printer.family("morvek_rom_total_bytes",
                 "ROM size: the PROGRAM entries together.",
                 {{"", "", build.rom.total}});

  std::vector<sample> used;
  std::vector<sample> total;
  // Segments are labelled by their index in build.segments, so segment="0" is the first.
  for (std::size_t i = 0; i < build.segments.size(); ++i) {
    const std::string index = std::to_string(i);
    used.push_back({"segment", index, build.segments[i].used});
    total.push_back({"segment", index, build.segments[i].total});
  }
  printer.family("morvek_segment_used_bytes",
                 "Bytes used in a program segment (a PROGRAM entry).", used);
  printer.family("morvek_segment_total_bytes", "Size of a program segment.",
                 total);

  used.clear();
  total.clear();
  std::set<std::string_view> seen;
  for (const search_figures& search : build.searches) {
    const std::string_view name = search_name(search.text);
    // A search whose name was already seen is skipped; each kept search's total sample is the
    // whole ROM used.
    if (!seen.insert(name).second) continue;
    used.push_back({"search", std::string(name), search.total});
    total.push_back({"search", std::string(name), build.rom.used});
  }
  printer.family("morvek_search_used_bytes",
                 "ROM bytes that a search of the memory definition accounts.",
                 used);
  printer.family("morvek_search_total_bytes",
                 "ROM used, of which a search takes its share.", total);
  printer.end();
}

}  // namespace morvek
