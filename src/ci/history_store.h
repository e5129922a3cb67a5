#ifndef MORVEK_CI_HISTORY_STORE_H
#define MORVEK_CI_HISTORY_STORE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ci/snapshot.h"

namespace morvek {

// The figures of one recorded build: what `history record` stores from an
// export document, and what `history show` and `trend` read back.
struct history_build {
  std::string branch;
  std::string commit;
  std::string time;  // UTC, "2024-05-01T12:00:00Z"
  std::vector<std::pair<std::string, std::string>> labels;  // sorted by key
  build_snapshot figures;  // ram, rom, segments, searches, sections, type, map
  // The JSON text of each section's "symbols" and "files", where the export
  // document has them: (section index, "symbols" or "files", JSON text).
  struct detail {
    std::int64_t section = 0;
    std::string kind;
    std::string json;
  };
  std::vector<detail> details;
};

// A value bound to a statement parameter or read from a result column.
using sql_value =
    std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using sql_row = std::vector<sql_value>;

// Why a statement failed. `retry`: the failure is one of concurrency (a
// lock held too long, a serialization failure, a conflicting insert) and
// the whole transaction may be run again.
struct sql_error {
  std::string message;
  bool retry = false;
};

// One connection to a store; the SQL it takes is the subset that SQLite and
// PostgreSQL share, with parameters written $1, $2, ... in order. A result
// column comes back as the type of its declaration (integer, real, text) or
// null. Each call returns false with `error` set and leaves the connection
// usable for a rollback.
class sql_connection {
 public:
  virtual ~sql_connection() = default;
  // Starts a transaction that writes: the store's write lock is taken at
  // once, so that two writers never both read and then both fail to write.
  virtual bool begin_write(sql_error& error) = 0;
  // Starts a transaction that reads one consistent state of the store.
  virtual bool begin_read(sql_error& error) = 0;
  virtual bool commit(sql_error& error) = 0;
  virtual void rollback() = 0;
  // Runs `sql`, handing each result row to `sink` (the row is reused for
  // the next one).
  virtual bool each(const std::string& sql, const sql_row& parameters,
                    const std::function<void(const sql_row&)>& sink,
                    sql_error& error) = 0;
  // Runs `sql`, appending its result rows to `rows` when not null.
  bool run(const std::string& sql, const sql_row& parameters,
           std::vector<sql_row>* rows, sql_error& error) {
    return each(
        sql, parameters,
        [rows](const sql_row& row) {
          if (rows != nullptr) rows->push_back(row);
        },
        error);
  }
  virtual bool table_exists(const std::string& name, bool& exists,
                            sql_error& error) = 0;
  // SQL for an integer key that the store assigns on insert.
  virtual const char* auto_key() const = 0;
  // Statements that run in a schema migration's transaction before anything
  // else: PostgreSQL holds a lock here so that concurrent first runs of the
  // tool create the tables once.
  virtual std::string migration_lock() const = 0;
};

// The schema version this tool writes and reads. A store of a newer version
// is refused; an older one is migrated by the writer that opens it.
constexpr std::int64_t kHistorySchema = 1;

// A history of builds in SQLite or PostgreSQL. Every method returns false
// with a one-line `message` (no password in it) on failure; a failed record
// leaves the store as it was.
class history_store {
 public:
  explicit history_store(std::unique_ptr<sql_connection> connection,
                         std::string location)
      : connection_(std::move(connection)), location_(std::move(location)) {}

  // Creates the tables of an empty store or applies the migrations it lacks;
  // refuses a store of a newer schema. Writers call it once after opening.
  bool migrate(std::string& message);
  // Checks that the store holds a history of the schema this tool reads.
  bool check_schema(std::string& message);
  // Stores `build` in one transaction; a build of the same branch and commit
  // is replaced.
  bool record(const history_build& build, std::string& message);
  // The builds of `branch`, oldest first (by time, then by recording), at
  // most the `last` newest when `last` is not 0; without sections and
  // details.
  bool builds(const std::string& branch, std::size_t last,
              std::vector<history_build>& out, std::string& message);

 private:
  bool schema_version(std::int64_t& version, bool& has_table, sql_error& error);
  bool record_once(const history_build& build, sql_error& error);
  std::string failure(const std::string& what, const sql_error& error) const;

  std::unique_ptr<sql_connection> connection_;
  std::string location_;  // redacted
};

// `location` without the password of a connection string
// ("postgresql://ci:***@db/morvek").
std::string redact_location(const std::string& location);

bool is_postgres_location(const std::string& location);

// Opens the store at `location`: a PostgreSQL connection string
// ("postgresql://..." or "postgres://...") or the path of an SQLite file,
// which is created when `create` is set. False with `message` when the
// store cannot be opened.
bool open_history_store(const std::string& location, bool create,
                        std::unique_ptr<history_store>& store,
                        std::string& message);

// The backends; `location` is passed as given, `shown` is what messages
// name.
bool open_sqlite_connection(const std::string& path, bool create,
                            std::unique_ptr<sql_connection>& connection,
                            std::string& message);
bool open_postgres_connection(const std::string& location,
                              const std::string& shown,
                              std::unique_ptr<sql_connection>& connection,
                              std::string& message);

}  // namespace morvek

#endif
