#include "common/input_file.h"

#include <share.h>

namespace morvek {

std::FILE* open_input_file(const std::string& path) {
  // _SH_DENYNO: other programs may go on reading and writing the file.
  // Opening a directory fails here, as it should.
  return _fsopen(path.c_str(), "rb", _SH_DENYNO);
}

}  // namespace morvek
