/*
 * Sets the descriptors of both standard streams to binary mode through the C runtime's _setmode.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "common/binary_streams.h"

namespace morvek {

void set_binary_standard_streams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace morvek
