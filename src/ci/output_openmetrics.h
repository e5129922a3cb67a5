#ifndef MORVEK_CI_OUTPUT_OPENMETRICS_H
#define MORVEK_CI_OUTPUT_OPENMETRICS_H

#include <ostream>
#include <string>
#include <vector>

#include "ci/snapshot.h"

namespace morvek {

// The two text formats of metrics: OpenMetrics 1.0 (GitLab's metrics
// report, Prometheus scrapes and the Pushgateway) and Prometheus' older
// text format 0.0.4, which tools such as `promtool check metrics` read. They
// differ in the # UNIT lines and the final # EOF, which only OpenMetrics has.
enum class metrics_format { openmetrics, prometheus };

// A label that every sample of the build carries, given as NAME=VALUE.
struct metric_label {
  std::string name;
  std::string value;
};

// Reads NAME=VALUE arguments into `labels`. A name is a letter or '_'
// followed by letters, digits and '_', and starts with no "__" (reserved
// for Prometheus); "segment" and "search" are the samples' own; each name
// once. The value is any UTF-8 text. False with a one-line `message` naming
// the argument otherwise.
bool parse_metric_labels(const std::vector<std::string>& arguments,
                         std::vector<metric_label>& labels,
                         std::string& message);

// The figures of one build as gauges in bytes, with `labels` on every
// sample:
//   # HELP morvek_ram_used_bytes RAM used ...
//   # TYPE morvek_ram_used_bytes gauge
//   # UNIT morvek_ram_used_bytes bytes
//   morvek_ram_used_bytes{board="x"} 14164
// morvek_{ram,rom}_{used,total}_bytes; morvek_segment_{used,total}_bytes
// per program segment (label segment="0"); morvek_search_used_bytes per
// search (label search, its text without the final blank) with
// morvek_search_total_bytes, the ROM used of which it is a share. A search
// whose text repeats an earlier one is left out: it never counts a byte,
// and its samples would repeat the earlier one's labels. Label values escape
// \, " and the line feed.
void print_metrics(const build_snapshot& build,
                   const std::vector<metric_label>& labels,
                   metrics_format format, std::ostream& out);

}  // namespace morvek

#endif
