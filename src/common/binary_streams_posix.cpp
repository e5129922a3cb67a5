#include "common/binary_streams.h"

namespace morvek {

// POSIX streams have no text mode: a line feed is written as it is.
void set_binary_standard_streams() {}

}  // namespace morvek
