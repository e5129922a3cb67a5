#ifndef MORVEK_CI_LIST_CHANGE_H
#define MORVEK_CI_LIST_CHANGE_H

#include <cstddef>

namespace morvek {

// How the changes of one list (the program or the memory sections, or their
// symbols or files) add up: the total and its grown, shrunk, added and
// removed parts.
struct list_change {
  double delta = 0;
  double grown = 0, shrunk = 0, added = 0, removed = 0;
  std::size_t grown_count = 0, shrunk_count = 0, added_count = 0,
              removed_count = 0;

  // Counts one changed entry: absent from the base build, absent from the
  // new one, or in both with `delta` bytes more.
  void add(bool in_base, bool in_new, double delta_bytes) {
    delta += delta_bytes;
    if (!in_base) {
      added += delta_bytes;
      ++added_count;
    } else if (!in_new) {
      removed += delta_bytes;
      ++removed_count;
    } else if (delta_bytes > 0) {
      grown += delta_bytes;
      ++grown_count;
    } else {
      shrunk += delta_bytes;
      ++shrunk_count;
    }
  }
};

}  // namespace morvek

#endif
