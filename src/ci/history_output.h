#ifndef MORVEK_CI_HISTORY_OUTPUT_H
#define MORVEK_CI_HISTORY_OUTPUT_H

#include <ostream>
#include <string>
#include <vector>

#include "ci/history_store.h"

namespace morvek {

// `history show`: one line a build, oldest first:
//   2024-05-01T12:00:00Z  1a2b3c4d5e6f  RAM 1024/4096 25.00%  ROM ...
void print_history_text(const std::string& branch,
                        const std::vector<history_build>& builds,
                        std::ostream& out);

// `history show --format json`: {"schema": 1, "branch": ..., "builds": [...]}
// with each build's commit, time, labels, type, map, ram, rom, segments and
// searches, numbers as in the export document.
void print_history_json(const std::string& branch,
                        const std::vector<history_build>& builds,
                        std::ostream& out);

// `history trend`: a chart of RAM, ROM, the segments and the largest
// searches over `builds`, as one SVG picture, or an HTML page holding it.
// Self-contained: no script, no external style, font or picture; the series
// are told apart by colour, by dash and by name in the legend.
void print_trend_svg(const std::string& branch,
                     const std::vector<history_build>& builds,
                     std::ostream& out);
void print_trend_html(const std::string& branch,
                      const std::vector<history_build>& builds,
                      std::ostream& out);

}  // namespace morvek

#endif
