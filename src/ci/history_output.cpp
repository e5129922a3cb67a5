// The printers of `history show` and `history trend`. A line of show:
//
//   2024-05-01T12:00:00Z  1a2b3c4d5e6f  RAM 1024/4096 25.00%  ROM
//   8192/65536 12.50%  segments 12.50% 0.00%  job=7
//
// The trend is drawn in SVG by hand: four panels (RAM used, ROM used,
// segments in percent, the largest searches), each line a colour of the
// Okabe-Ito palette, which colour-blind readers tell apart, with its own
// dash and its colour named in the legend.

#include "ci/history_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>
#include <unordered_map>

#include "ci/compare_output_parts.h"
#include "ci/export_document.h"
#include "ci/markup_text.h"
#include "ci/picture_style.h"

namespace morvek {

namespace {

// Formats a usage as used/total followed by the percent, with bytes_text and percent_text doing
// the rounding.
std::string usage_text(const usage_figures& usage) {
  return bytes_text(usage.used) + "/" + bytes_text(usage.total) + " " +
         percent_text(usage.percent);
}

// Each figure goes through json_number, so the percent of a zero total is null.
nlohmann::ordered_json usage_json(const usage_figures& usage) {
  return {{"used", json_number(usage.used)},
          {"total", json_number(usage.total)},
          {"percent", json_number(usage.percent)}};
}

// One line of a panel: its name and its value for each build (not a number
// where the build lacks it).
struct series {
  std::string name;
  std::vector<double> values;
};

// After trend_panels, lines holds at most kMaxLines series, and left_out counts the ones removed
// for the "more not drawn" note.
struct panel {
  std::string title;
  std::string unit;  // "bytes" or "%"
  std::vector<series> lines;
  std::size_t left_out = 0;  // series not drawn
};

// rgb is a hex colour and dash an SVG stroke-dasharray value, empty for a solid line.
struct palette_colour {
  const char* name;
  const char* rgb;
  const char* dash;
};

// Okabe and Ito's colours for colour-blind readers, without yellow, which
// is too light on white; each with a dash of its own.
const palette_colour& colour(std::size_t i) {
  static const palette_colour colours[] = {
      {"blue", "#0072B2", ""},
      {"vermillion", "#D55E00", "8 4"},
      {"bluish green", "#009E73", "2 3"},
      {"reddish purple", "#CC79A7", "10 3 2 3"},
      {"orange", "#E69F00", "4 4"},
      {"sky blue", "#56B4E9", "1 2"},
      {"black", "#000000", "12 2"},
  };
  // Wraps modulo the seven colours; since kMaxLines is also seven, no two lines drawn in one panel
  // share a colour and dash.
  return colours[i % (sizeof colours / sizeof colours[0])];
}

constexpr std::size_t kMaxLines = 7;

// Builds the four panels with one value per build, in build order, which is also the x order of
// the chart. RAM and ROM get a single line each. The segment panel gets one line per segment index
// up to the most segments any build has, with NaN for builds that have fewer.
std::vector<panel> trend_panels(const std::vector<history_build>& builds) {
  std::vector<panel> panels(4);
  panels[0] = {"RAM used", "bytes", {{"RAM", {}}}, 0};
  panels[1] = {"ROM used", "bytes", {{"ROM", {}}}, 0};
  panels[2] = {"Program segments used", "%", {}, 0};
  panels[3] = {"Largest searches", "bytes", {}, 0};
  std::size_t segments = 0;
  for (const history_build& b : builds) {
    panels[0].lines[0].values.push_back(b.figures.ram.used);
    panels[1].lines[0].values.push_back(b.figures.rom.used);
    segments = std::max(segments, b.figures.segments.size());
  }
  for (std::size_t s = 0; s < segments; ++s) {
    series line{"segment " + std::to_string(s), {}};
    for (const history_build& b : builds) {
      line.values.push_back(s < b.figures.segments.size()
                                ? b.figures.segments[s].percent
                                : std::nan(""));
    }
    panels[2].lines.push_back(std::move(line));
  }
  // The searches of the newest build, largest first, each followed back by
  // its text.
  if (!builds.empty()) {
    // Sorts a copy by total, largest first; stable_sort keeps equal totals in the newest build's
    // order, and a text seen twice keeps only its first, larger line.
    std::vector<search_figures> newest = builds.back().figures.searches;
    std::stable_sort(newest.begin(), newest.end(),
                     [](const search_figures& a, const search_figures& b) {
                       return a.total > b.total;
                     });
    std::unordered_map<std::string, std::size_t> line_of;
    for (const search_figures& search : newest) {
      if (line_of.count(search.text) != 0) continue;
      line_of[search.text] = panels[3].lines.size();
      // Every value starts as NaN so builds without that search leave a gap, while searches absent
      // from the newest build get no line at all.
      panels[3].lines.push_back(
          {std::string(search_name(search.text)),
           std::vector<double>(builds.size(), std::nan(""))});
    }
    for (std::size_t i = 0; i < builds.size(); ++i) {
      for (const search_figures& s : builds[i].figures.searches) {
        const auto found = line_of.find(s.text);
        if (found != line_of.end()) {
          panels[3].lines[found->second].values[i] = s.total;
        }
      }
    }
  }
  // Because the searches were sorted, trimming keeps the seven largest of them; for segments it
  // keeps indexes 0 to 6.
  for (panel& p : panels) {
    if (p.lines.size() > kMaxLines) {
      p.left_out = p.lines.size() - kMaxLines;
      p.lines.resize(kMaxLines);
    }
  }
  return panels;
}

// Six significant digits in the classic locale, so 65536 prints whole, 1234567 prints as
// 1.23457e+06, and no thousands separators appear.
std::string number_text(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << std::setprecision(6) << value;
  return text.str();
}

// A coordinate with one decimal; the point is a point in every locale.
std::string coordinate(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << std::fixed << std::setprecision(1) << value;
  return text.str();
}

// Layout in SVG user units: the plot spans x 90 to 650, the legend starts at 666, and each panel
// takes a height of 230.
constexpr int kWidth = 960;
constexpr int kPlotLeft = 90;
constexpr int kPlotWidth = 560;
constexpr int kPlotHeight = 160;
constexpr int kPanelHeight = 230;
constexpr double kLegendCharWidth = 6.4;  // of the 12px legend font, about

void print_panel(const panel& p, const std::vector<history_build>& builds,
                 int top, std::ostream& out) {
  // The scale runs from 0 to the largest finite value in the panel; when there is none above zero
  // it is 1, so y_of never divides by zero.
  double high = 0;
  for (const series& s : p.lines) {
    for (const double v : s.values) {
      if (std::isfinite(v)) high = std::max(high, v);
    }
  }
  if (high <= 0) high = 1;
  const int plot_top = top + 30;
  const int plot_bottom = plot_top + kPlotHeight;
  const std::size_t n = builds.size();
  // A single build sits in the middle of the plot at x 370; otherwise builds spread evenly from 90
  // to 650, so three builds land at 90, 370 and 650.
  const auto x_of = [n](std::size_t i) {
    return n <= 1 ? kPlotLeft + kPlotWidth / 2.0
                  : kPlotLeft + kPlotWidth * static_cast<double>(i) /
                                    static_cast<double>(n - 1);
  };
  // high maps to plot_top and 0 to plot_bottom, since SVG y grows downward.
  const auto y_of = [&](double v) {
    return plot_bottom - kPlotHeight * v / high;
  };

  out << "<g class=\"panel\">\n";
  out << "<text x=\"" << kPlotLeft << "\" y=\"" << top + 18
      << "\" font-size=\"15\" font-weight=\"bold\">" << markup_text(p.title)
      << " (" << p.unit << ")</text>\n";
  out << "<rect x=\"" << kPlotLeft << "\" y=\"" << plot_top << "\" width=\""
      << kPlotWidth << "\" height=\"" << kPlotHeight
      << "\" fill=\"none\" stroke=\"#888888\"/>\n";
  out << "<text x=\"" << kPlotLeft - 6 << "\" y=\"" << plot_top + 4
      << "\" text-anchor=\"end\" font-size=\"11\">" << number_text(high)
      << "</text>\n";
  out << "<text x=\"" << kPlotLeft - 6 << "\" y=\"" << plot_bottom
      << "\" text-anchor=\"end\" font-size=\"11\">0</text>\n";
  // Under the plot, the first twelve characters of the oldest commit sit at the left and those of
  // the newest at the right.
  if (n > 0) {
    out << "<text x=\"" << kPlotLeft << "\" y=\"" << plot_bottom + 16
        << "\" font-size=\"11\">"
        << markup_text(builds.front().commit.substr(0, 12)) << "</text>\n";
    out << "<text x=\"" << kPlotLeft + kPlotWidth << "\" y=\""
        << plot_bottom + 16 << "\" text-anchor=\"end\" font-size=\"11\">"
        << markup_text(builds.back().commit.substr(0, 12)) << "</text>\n";
  }

  for (std::size_t l = 0; l < p.lines.size(); ++l) {
    const series& s = p.lines[l];
    const palette_colour& c = colour(l);
    // A build that lacks the figure breaks the line.
    std::string points;
    const auto flush = [&]() {
      if (points.empty()) return;
      out << "<polyline fill=\"none\" stroke=\"" << c.rgb
          << "\" stroke-width=\"2\"";
      if (*c.dash != '\0') out << " stroke-dasharray=\"" << c.dash << "\"";
      out << " points=\"" << points << "\"/>\n";
      points.clear();
    };
    // A NaN or infinite value writes the points gathered so far as one polyline and starts a new
    // run, which leaves a gap in the line.
    for (std::size_t i = 0; i < s.values.size(); ++i) {
      if (!std::isfinite(s.values[i])) {
        flush();
        continue;
      }
      if (!points.empty()) points += ' ';
      points += coordinate(x_of(i)) + "," + coordinate(y_of(s.values[i]));
    }
    // When the final run holds one point, it is drawn as a dot of radius 3 and cleared, so the
    // flush that follows writes nothing for it.
    if (points.find(' ') == std::string::npos && !points.empty()) {
      const std::size_t comma = points.find(',');
      out << "<circle cx=\"" << points.substr(0, comma) << "\" cy=\""
          << points.substr(comma + 1) << "\" r=\"3\" fill=\"" << c.rgb
          << "\"/>\n";
      points.clear();
    }
    flush();

    const double last = s.values.empty() ? std::nan("") : s.values.back();
    // Legend rows sit 20 units apart beside the plot, one per line, in line order.
    const int legend_y = plot_top + 12 + static_cast<int>(l) * 20;
    const int legend_x = kPlotLeft + kPlotWidth + 16;
    out << "<line x1=\"" << legend_x << "\" y1=\"" << legend_y - 4 << "\" x2=\""
        << legend_x + 24 << "\" y2=\"" << legend_y - 4 << "\" stroke=\""
        << c.rgb << "\" stroke-width=\"2\"";
    if (*c.dash != '\0') out << " stroke-dasharray=\"" << c.dash << "\"";
    // The name is cut to what the chart's width leaves beside the colour
    // and the last figure; the whole name is the text's tooltip.
    const std::string colour_part = std::string(c.name) + ": ";
    const std::string last_part =
        " (last " + (std::isfinite(last) ? number_text(last) : "-") + ")";
    // room is what label_chars fits into the 256 units right of the legend text's start; the name
    // gets what is left after the colour and last-value parts, but never fewer than 4 characters.
    const std::size_t room = label_chars(kWidth - (legend_x + 30) - 8,
                                         kLegendCharWidth);
    const std::size_t used = colour_part.size() + last_part.size();
    out << "/>\n<text x=\"" << legend_x + 30 << "\" y=\"" << legend_y
        << "\" font-size=\"12\"><title>" << markup_text(s.name) << "</title>"
        << colour_part << label_text(s.name, room > used + 4 ? room - used : 4)
        << last_part << "</text>\n";
  }
  // The note takes the legend row after the last drawn line.
  if (p.left_out > 0) {
    out << "<text x=\"" << kPlotLeft + kPlotWidth + 16 << "\" y=\""
        << plot_top + 12 + static_cast<int>(p.lines.size()) * 20
        << "\" font-size=\"12\">and " << p.left_out
        << " more not drawn</text>\n";
  }
  out << "</g>\n";
}

}  // namespace

// The first line gives the count with "build" or "builds"; each build then gets one line with the
// commit cut to twelve characters, segment percents only when the build has segments, and labels
// in their stored order.
void print_history_text(const std::string& branch,
                        const std::vector<history_build>& builds,
                        std::ostream& out) {
  out << "branch " << branch << ": " << builds.size()
      << (builds.size() == 1 ? " build" : " builds") << "\n";
  for (const history_build& b : builds) {
    out << b.time << "  " << b.commit.substr(0, 12) << "  RAM "
        << usage_text(b.figures.ram) << "  ROM " << usage_text(b.figures.rom);
    if (!b.figures.segments.empty()) {
      out << "  segments";
      for (const usage_figures& s : b.figures.segments) {
        out << " " << percent_text(s.percent);
      }
    }
    for (const auto& label : b.labels) {
      out << "  " << label.first << "=" << label.second;
    }
    out << "\n";
  }
}

// The schema 1 here belongs to this listing alone, separate from kExportSchema; labels become a
// JSON object and every figure goes through json_number.
void print_history_json(const std::string& branch,
                        const std::vector<history_build>& builds,
                        std::ostream& out) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const history_build& b : builds) {
    nlohmann::ordered_json labels = nlohmann::ordered_json::object();
    for (const auto& label : b.labels) labels[label.first] = label.second;
    nlohmann::ordered_json segments = nlohmann::ordered_json::array();
    for (const usage_figures& s : b.figures.segments) {
      segments.push_back(usage_json(s));
    }
    nlohmann::ordered_json searches = nlohmann::ordered_json::array();
    for (const search_figures& s : b.figures.searches) {
      searches.push_back({{"text", s.text},
                          {"total", json_number(s.total)},
                          {"share", json_number(s.share)}});
    }
    list.push_back({{"commit", b.commit},
                    {"time", b.time},
                    {"labels", labels},
                    {"type", b.figures.type},
                    {"map", b.figures.map},
                    {"status", b.figures.has_sections ? "ok" : "no_sections"},
                    {"ram", usage_json(b.figures.ram)},
                    {"rom", usage_json(b.figures.rom)},
                    {"segments", segments},
                    {"searches", searches}});
  }
  const nlohmann::ordered_json document = {
      {"schema", 1}, {"branch", branch}, {"builds", list}};
  out << document_text(document);
}

// The height is 50 plus 230 per panel, 970 for the four panels; panel i starts at y 40 + 230·i,
// below the title at y 28, and the branch is escaped with markup_text wherever it appears.
void print_trend_svg(const std::string& branch,
                     const std::vector<history_build>& builds,
                     std::ostream& out) {
  const std::vector<panel> panels = trend_panels(builds);
  const int height = 50 + static_cast<int>(panels.size()) * kPanelHeight;
  const std::string title = "Memory of branch " + branch + " over " +
                            std::to_string(builds.size()) + " builds";
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth
      << "\" height=\"" << height << "\" viewBox=\"0 0 " << kWidth << " "
      << height << "\" font-family=\"sans-serif\" role=\"img\">\n";
  out << "<title>" << markup_text(title) << "</title>\n";
  out << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  out << "<text x=\"" << kPlotLeft << "\" y=\"28\" font-size=\"18\">"
      << markup_text(title) << "</text>\n";
  for (std::size_t i = 0; i < panels.size(); ++i) {
    print_panel(panels[i], builds, 40 + static_cast<int>(i) * kPanelHeight,
                out);
  }
  out << "</svg>\n";
}

// Wraps the same SVG in a minimal HTML page, with the branch escaped in the page title.
void print_trend_html(const std::string& branch,
                      const std::vector<history_build>& builds,
                      std::ostream& out) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta "
         "charset=\"utf-8\"/>\n<title>Memory of branch "
      << markup_text(branch) << "</title>\n</head>\n<body>\n";
  print_trend_svg(branch, builds, out);
  out << "</body>\n</html>\n";
}

}  // namespace morvek
