#include "ci/history_store.h"

// The store of a build without SQLite and libpq (the Windows cross build):
// every store is refused with the reason, so a history command fails as an
// unusable input.

namespace morvek {

namespace {

bool no_store(const std::string& shown, std::string& message) {
  message = "cannot open the history store '" + shown +
            "': this build of morvek-ci has no database library (SQLite, "
            "libpq)";
  return false;
}

}  // namespace

bool open_sqlite_connection(const std::string& path, bool /*create*/,
                            std::unique_ptr<sql_connection>& /*connection*/,
                            std::string& message) {
  return no_store(path, message);
}

bool open_postgres_connection(const std::string& /*location*/,
                              const std::string& shown,
                              std::unique_ptr<sql_connection>& /*connection*/,
                              std::string& message) {
  return no_store(shown, message);
}

}  // namespace morvek
