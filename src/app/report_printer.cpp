/*
 * Formats the memory report as text: a banner, RAM and ROM blocks, one line per program segment,
 * and, when searches exist, a breakdown by search with a warning about ambiguous searches.
 * print_memory_report drives the output, using print_block for each area and format_pct_used for
 * every percentage. Ambiguities also go to a separate file beside the map, whose path amb_path_for
 * derives. The stream's format flags are saved on entry and restored at the end, so callers get
 * their own settings back.
 */
#include "app/report_printer.h"

#include <fstream>
#include <iomanip>
#include <sstream>

namespace morvek {

std::string format_pct_used(double percent) {
  std::ostringstream text;
  text << "Pct Used: " << std::fixed << std::setprecision(1) << std::right
       << std::setw(5) << percent << "%";
  return text.str();
}

std::string amb_path_for(const std::string& map_path) {
  // Only a backslash counts as a separator: "out\\app.map" gives "out\\Morvek.amb", while a path
  // with no backslash, even one with forward slashes, gives just "Morvek.amb".
  const std::size_t last = map_path.rfind('\\');
  const std::string dir =
      last == std::string::npos ? std::string() : map_path.substr(0, last + 1);
  return dir + "Morvek.amb";
}

namespace {

// Writes one line per ambiguity; false when the file cannot be written.
bool write_amb_file(const memory_report& report, const std::string& path) {
  std::ofstream file(path, std::ios::out | std::ios::trunc);
  if (!file) return false;
  for (const search_claim& entry : report.ambiguities) {
    file << entry.name << ": Found in [ " << entry.search_text << "] and in [ "
         << entry.other_text << "]\n";
  }
  file.close();
  // Checked after close so a write error that shows only on the final flush still returns false.
  return !file.fail();
}

void print_block(std::ostream& out, const char* title, std::uint32_t total,
                 double percent, double free, double used) {
  out << title << std::endl;
  out << "Total:    " << total << std::endl;
  out << format_pct_used(percent) << std::endl;
  out << "Free:     " << free << std::endl;
  out << "Used:     " << used << std::endl;
  out << std::endl;
}

}  // namespace

void print_memory_report(const memory_report& report,
                         const std::string& map_path, std::ostream& out) {
  const std::ios::fmtflags saved_flags = out.flags();
  out << "************************************" << std::endl;
  out << "*       Morvek Memory Report       *" << std::endl;
  out << "*       In [Byte]                  *" << std::endl;
  out << "************************************" << std::endl;

  // Right-aligned fixed notation with precision 0 prints the block figures as whole numbers, so a
  // free size of 1234.6 shows as 1235.
  out.unsetf(std::ios::left);
  out.setf(std::ios::right);
  out.precision(0);
  out.setf(std::ios::fixed, std::ios::floatfield);

  out << std::endl;
  print_block(out, "RAM area: ", report.ram_total, report.ram_percent(),
              report.ram_free(), report.ram_used());
  print_block(out, "ROM area: ", report.rom_total, report.rom_percent(),
              report.rom_free(), static_cast<double>(report.rom_used));
  out << std::endl;

  const std::ios::fmtflags segment_flags = out.flags();
  for (std::size_t i = 0; i < report.segments.size(); ++i) {
    const segment_usage& segment = report.segments[i];
    // Segments are numbered from 0 in list order, and setw(10) right-aligns each figure in a
    // 10-wide column.
    out << "  Prg seg" << i << ":   "
        << "  Used  " << std::setw(10) << segment.used << ", Free  "
        << std::setw(10) << segment.free() << ", Total " << std::setw(10)
        << segment.total << ", " << format_pct_used(segment.percent())
        << std::endl;
  }
  out.flags(segment_flags);
  out << std::endl;

  if (!report.searches.empty()) {
    out << "Program breakdown:" << std::endl;
    for (const search_def& search : report.searches) {
      out << search.total << " : " << report.share(search.total) << "%"
          << " , Search = " << search.text() << std::endl;
    }
    out << "---------------------------------------" << std::endl;
    const std::uint32_t accounted = report.accounted();
    out << accounted << "\tAccounted for in search: " << report.share(accounted)
        << "%" << std::endl;
    out << std::endl;
    if (!report.ambiguities.empty()) {
      const std::string amb_path = amb_path_for(map_path);
      // The file is written before the warning so a failed write can be reported right after it;
      // the warning names the path either way.
      const bool written = write_amb_file(report, amb_path);
      out << "Warning: Ambiguous search with " << report.ambiguous_bytes
          << " = " << report.share(report.ambiguous_bytes)
          << "% found and removed from multiple counting. See ambiguous search "
             "result file in "
          << amb_path << "." << std::endl;
      if (!written)
        out << "Morvek:\tCould not write " << amb_path << "." << std::endl;
      out << std::endl;
    }
  }
  out.flags(saved_flags);
}

}  // namespace morvek
