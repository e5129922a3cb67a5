#include "mapfile/c_map_file_elxr_quil.h"

// Section lines this reader takes, and one it does not:
//   "  5 .data, initialized  00000100  fef00000  00000100  2**2"
//   "  9 .init      00000010  00000020  00000020  00001000  2**0"
//   "  5 .rodata    00000100  00000000  00000000  00001010  2**2"  (not listed)

namespace morvek {

const std::vector<std::string>& c_map_file_elxr_quil::section_names() const {
  static const std::vector<std::string> names{
      "bsct",
      "ubsct",
      "share",
      "data",
      "data, initialized",
      "bss",
      "KwoSysTestRam",
      "HalADCRam",
      "KwoEepRam",
      "KwoParamRam",
      "NvmBuffer",
      "NoClear",
      "MY_STACK",
      "eeprom",
      "OptBytes",
      "OptByTMU",
      "OptByBL",
      "vector",
      "PBL",
      "const",
      "text",
      "ISR",
      "STARTUPFUNC",
      "CfgId",
      "Reserved",
      "init",
  };
  return names;
}

}  // namespace morvek
