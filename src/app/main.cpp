#include <iostream>
#include <locale>
#include <string>

#include "app/version_banner.h"
#include "common/path_check.h"
#include "eep/eep_report.h"
#include "report/memory_report.h"

using namespace morvek;

namespace {

// The exit code of the run, as far as the analysis goes.
int run(int argc, char* argv[]) {
  const std::string argv0 = argc > 0 && argv[0] != nullptr ? argv[0] : "";
  show_version_banner(argv0, std::cout);
  std::cout << std::endl;
  const std::string program_dir = program_dir_of(argv0);

  if (argc != 4 && argc != 5) {
    std::cout << "Morvek:\tError: Wrong number of input parameters."
              << std::endl;
    std::cout << "Morvek:\tPlease provide the proper number of input filename "
                 "parameters (include EepPrj.src if necessary)."
              << std::endl;
    return -5;
  }

  std::string definition_path;
  int result = check_input_path(argv[2], program_dir, definition_path);
  if (result != 0) {
    std::cout << (result == -1 ? "Invalid path for input definition file"
                               : "Could not find input definition file")
              << std::endl;
    return result == -1 ? -1 : -2;
  }
  std::string map_path;
  result = check_input_path(argv[3], program_dir, map_path);
  if (result != 0) {
    std::cout << (result == -1 ? "Invalid path for input map file"
                               : "Could not find input map file")
              << std::endl;
    return result == -1 ? -1 : -2;
  }

  if (!run_memory_report(map_path, definition_path, argv[1], std::cout))
    return -3;
  if (argc == 4) return 0;

  std::string eep_path;
  result = check_input_path(argv[4], program_dir, eep_path);
  if (result != 0) {
    std::cout << (result == -1 ? "Invalid path for input eep file"
                               : "Could not find input eep file")
              << std::endl;
    return result == -1 ? -1 : -2;
  }
  return run_eep_report(eep_path, std::cout) ? 0 : -4;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Numbers print alike whatever locale the process was given.
  std::cout.imbue(std::locale::classic());
  const int code = run(argc, argv);
  // A report that never reached standard output (a full disk, a closed
  // file) is no success, whatever the analysis found.
  std::cout.flush();
  return std::cout ? code : -6;
}
