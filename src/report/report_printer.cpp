/*
 * Writes the computed memory report as text: a banner, the RAM and ROM blocks, one line per
 * program segment and, when there are searches, each search's bytes and share of the ROM used,
 * followed by an ambiguity warning if needed. It only formats values that memory_report already
 * holds, and it puts the stream's format flags back at the end.
 */
#include "report/report_printer.h"

#include <iomanip>

#include "common/pct_used.h"

namespace morvek {

namespace {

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
                         const amb_file_outcome& amb_file, std::ostream& out) {
  // The flags are saved and restored at the end, so the right alignment and fixed notation set
  // below do not stick to the caller's stream.
  const std::ios::fmtflags saved_flags = out.flags();
  out << "************************************" << std::endl;
  out << "*       Morvek Memory Report       *" << std::endl;
  out << "*       In [Byte]                  *" << std::endl;
  out << "************************************" << std::endl;

  out.unsetf(std::ios::left);
  out.setf(std::ios::right);
  // Fixed notation with precision 0 prints the doubles, such as ram_used with its fractional bits,
  // as whole numbers with no exponent.
  out.precision(0);
  out.setf(std::ios::fixed, std::ios::floatfield);

  out << std::endl;
  // The RAM percent counts bits rounded to whole bytes, so 12 bits give (12 + 4) >> 3 = 2, while
  // Used shows the bits as eighths of a byte.
  print_block(out, "RAM area: ", report.ram_total, report.ram_percent(),
              report.ram_free(), report.ram_used());
  print_block(out, "ROM area: ", report.rom_total, report.rom_percent(),
              report.rom_free(), static_cast<double>(report.rom_used));
  out << std::endl;

  const std::ios::fmtflags segment_flags = out.flags();
  for (std::size_t i = 0; i < report.segments.size(); ++i) {
    const segment_usage& segment = report.segments[i];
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
      // share divides by rom_used, so each percent is of the ROM used, not of the ROM total.
      out << search.total << " : " << report.share(search.total) << "%"
          << " , Search = " << search.text() << std::endl;
    }
    out << "---------------------------------------" << std::endl;
    const std::uint32_t accounted = report.accounted();
    out << accounted << "\tAccounted for in search: " << report.share(accounted)
        << "%" << std::endl;
    out << std::endl;
    if (!report.ambiguities.empty()) {
      out << "Warning: Ambiguous search with " << report.ambiguous_bytes
          << " = " << report.share(report.ambiguous_bytes)
          << "% found and removed from multiple counting. See ambiguous search "
             "result file in "
          << amb_file.path << "." << std::endl;
      if (!amb_file.written) {
        out << "Morvek:\tCould not write " << amb_file.path << "."
            << std::endl;
      }
      out << std::endl;
    }
  }
  out.flags(saved_flags);
}

}  // namespace morvek
