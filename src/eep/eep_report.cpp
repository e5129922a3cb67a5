/*
 * Turns the four EEPROM size values into report figures and prints them. run_eep_report checks the
 * path, opens the file through c_eep_file and reads the sizes with read_sizes. Only when that
 * succeeds does it call print_eep_report, which derives every figure through compute_eep_figures.
 */
#include "eep/eep_report.h"

#include "common/pct_used.h"

namespace morvek {

namespace {

// The figures enter the division as their unsigned 32-bit values, after any
// wrap. A total of 0 gives an infinite or not-a-number percentage, printed
// as the standard library prints it.
double percent(std::uint32_t part, std::uint32_t whole) {
  // Converting to double before multiplying keeps part * 100 from wrapping in 32 bits. Example:
  // part 48 and whole 64 give 4800 / 64 = 75.0.
  return static_cast<double>(part) * 100.0 / static_cast<double>(whole);
}

}  // namespace

eep_figures compute_eep_figures(const eep_sizes& sizes) {
  // Triple data is stored three times; the file gives one copy.
  const std::uint32_t once_used = sizes.once_data_size;
  const std::uint32_t once_free = sizes.once_data_free;
  // Example: S3 0x10 and F3 0x30 give one copy of 0x40, so triple_total becomes 0xC0.
  const std::uint32_t triple_copy_total =
      sizes.triple_data_size + sizes.triple_data_free;

  eep_figures figures;
  figures.once_total = once_used + once_free;
  figures.triple_total = 3u * triple_copy_total;
  figures.triple_used = 3u * sizes.triple_data_size;
  figures.triple_free = 3u * sizes.triple_data_free;
  // Example: S1 0x40 and F1 0xC0 give once_total 0x100; with triple_total 0xC0 the total is 0x1C0.
  figures.total = figures.once_total + figures.triple_total;
  figures.used = once_used + figures.triple_used;
  figures.free = once_free + figures.triple_free;
  figures.total_percent = percent(figures.used, figures.total);
  figures.once_percent = percent(once_used, figures.once_total);
  // One copy's figures give the same ratio as the tripled ones, without the tripled sums that can
  // wrap.
  figures.triple_percent = percent(sizes.triple_data_size, triple_copy_total);
  return figures;
}

void print_eep_report(const eep_sizes& sizes, std::ostream& out) {
  const eep_figures figures = compute_eep_figures(sizes);
  out << std::endl;
  out << "EEP size analyze: " << std::endl;
  out << std::endl;
  out << " Total:     " << figures.total << std::endl;
  out << format_pct_used(figures.total_percent) << std::endl;
  out << " used:      " << figures.used << std::endl;
  out << " Free:      " << figures.free << std::endl;
  out << std::endl;
  out << "Once Data: " << std::endl;
  out << " Total:     " << figures.once_total << std::endl;
  out << format_pct_used(figures.once_percent) << std::endl;
  // The once block prints the values from the file as read, not derived figures.
  out << " Used:      " << sizes.once_data_size << std::endl;
  out << " Free:      " << sizes.once_data_free << std::endl;
  out << std::endl;
  out << "Triple Data:" << std::endl;
  out << " Total:     " << figures.triple_total << std::endl;
  out << format_pct_used(figures.triple_percent) << std::endl;
  out << " Used:      " << figures.triple_used << std::endl;
  out << " Free:      " << figures.triple_free << std::endl;
  out << std::endl;
}

bool run_eep_report(const std::string& path, std::ostream& out) {
  if (path.empty()) {
    out << "Morvek:\tNo eep file name." << std::endl;
    return false;
  }
  // The constructor opens the file; a missing file or a directory leaves opened() false.
  c_eep_file file(path);
  if (!file.opened()) {
    out << "Morvek:\tInvalid eep file." << std::endl;
    return false;
  }
  eep_sizes sizes;
  // The file is open here, so read_sizes can only fail after printing "File end"; this line
  // follows it.
  if (!file.read_sizes(sizes, out)) {
    out << "error in the analyze EEP size: " << std::endl;
    return false;
  }
  print_eep_report(sizes, out);
  return true;
}

}  // namespace morvek
