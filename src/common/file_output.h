#ifndef MORVEK_COMMON_FILE_OUTPUT_H
#define MORVEK_COMMON_FILE_OUTPUT_H

#include <string>

namespace morvek {

// How the bytes of a file reach the disk. In text mode each "\n" becomes the
// platform's line end, as a stream opened in text mode writes it: CRLF on
// Windows, LF elsewhere.
enum class file_mode { binary, text };

// Replaces the file at `path` with `content` as a whole. The content goes to
// a new file beside it (same directory, the name with a suffix), which is
// written, flushed to the disk and closed, each step checked, and then
// renamed over `path`. A run that fails or is killed at any point leaves
// either the old file or the complete new one, never a part of it; on
// failure the new file is removed.
//
// A new file gets the usual permissions (POSIX: 0666 less the umask); a
// replaced file keeps its permission bits, and one that this process may not
// write is not replaced. A symbolic link is followed: the file it names is
// replaced. A path that names a device or a pipe (/dev/null, /dev/stdout,
// NUL) cannot be replaced and is written in place. POSIX: content longer
// than the process may write (ulimit -f) is refused before a byte is written.
//
// True when the file holds `content`. False with `error` set to the reason,
// as the system gives it ("No space left on device"), otherwise.
bool replace_file(const std::string& path, const std::string& content,
                  file_mode mode, std::string& error);

}  // namespace morvek

#endif
