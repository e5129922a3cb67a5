#ifndef MORVEK_COMMON_BINARY_STREAMS_H
#define MORVEK_COMMON_BINARY_STREAMS_H

namespace morvek {

// Puts standard output and the error stream into binary mode, so that a
// "\n" written to them is one line feed on every platform where Windows'
// text mode would write CR LF. Call before anything is written to them.
// morvek-ci does, so that a document piped to a file and one written with
// --output are the same bytes everywhere; Morvek keeps text mode.
void set_binary_standard_streams();

}  // namespace morvek

#endif
