// The history in an SQLite file: write-ahead logging, so that readers do not
// wait for a writer; a busy timeout and BEGIN IMMEDIATE, so that parallel
// writers queue for the lock instead of failing; statements prepared once
// per connection, so that the thousands of rows of one record cost a bind
// and a step each.

#include <sqlite3.h>

#include <map>

#include "ci/history_store.h"

namespace morvek {

namespace {

class sqlite_connection final : public sql_connection {
 public:
  explicit sqlite_connection(sqlite3* db) : db_(db) {}
  ~sqlite_connection() override {
    for (auto& statement : statements_) sqlite3_finalize(statement.second);
    sqlite3_close(db_);
  }
  sqlite_connection(const sqlite_connection&) = delete;
  sqlite_connection& operator=(const sqlite_connection&) = delete;

  bool begin_write(sql_error& error) override {
    return run("BEGIN IMMEDIATE", {}, nullptr, error);
  }
  bool begin_read(sql_error& error) override {
    return run("BEGIN", {}, nullptr, error);
  }
  bool commit(sql_error& error) override {
    return run("COMMIT", {}, nullptr, error);
  }
  void rollback() override {
    if (sqlite3_get_autocommit(db_) == 0) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
  bool table_exists(const std::string& name, bool& exists,
                    sql_error& error) override {
    std::vector<sql_row> rows;
    if (!run("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = $1",
             {name}, &rows, error)) {
      return false;
    }
    exists = !rows.empty();
    return true;
  }
  const char* auto_key() const override { return "INTEGER PRIMARY KEY"; }
  std::string migration_lock() const override { return "SELECT 1"; }

  bool each(const std::string& sql, const sql_row& parameters,
            const std::function<void(const sql_row&)>& sink,
            sql_error& error) override {
    sqlite3_stmt* statement = prepared(sql, error);
    if (statement == nullptr) return false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      const sql_value& value = parameters[i];
      if (const auto* n = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int64(statement, at, *n);
      } else if (const auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(statement, at, *d);
      } else if (const auto* s = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(statement, at, s->data(), static_cast<int>(s->size()),
                          SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_null(statement, at);
      }
    }
    int code = SQLITE_ROW;
    sql_row values;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
      read_row(statement, values);
      sink(values);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code != SQLITE_DONE) return failed(code, error);
    return true;
  }

 private:
  sqlite3_stmt* prepared(const std::string& sql, sql_error& error) {
    const auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(
        db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK) {
      sqlite3_finalize(statement);
      failed(code, error);
      return nullptr;
    }
    statements_.emplace(sql, statement);
    return statement;
  }

  static void read_row(sqlite3_stmt* statement, sql_row& values) {
    values.clear();
    const int columns = sqlite3_column_count(statement);
    for (int i = 0; i < columns; ++i) {
      switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER:
          values.emplace_back(
              static_cast<std::int64_t>(sqlite3_column_int64(statement, i)));
          break;
        case SQLITE_FLOAT:
          values.emplace_back(sqlite3_column_double(statement, i));
          break;
        case SQLITE_NULL:
          values.emplace_back(nullptr);
          break;
        default: {
          const auto* text =
              reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
          values.emplace_back(std::string(
              text == nullptr ? "" : text,
              static_cast<std::size_t>(sqlite3_column_bytes(statement, i))));
        }
      }
    }
  }

  bool failed(int code, sql_error& error) const {
    const int primary = code & 0xff;
    error.retry = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    error.message = sqlite3_errmsg(db_);
    return false;
  }

  sqlite3* db_;
  std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

bool open_sqlite_connection(const std::string& path, bool create,
                            std::unique_ptr<sql_connection>& connection,
                            std::string& message) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    message = "cannot open the history store '" + path +
              "': " + (db == nullptr ? "out of memory" : sqlite3_errmsg(db));
    sqlite3_close(db);
    return false;
  }
  auto opened = std::make_unique<sqlite_connection>(db);
  sqlite3_busy_timeout(db, 10000);
  // The journal mode is kept in the file: the first writer sets it for all.
  // Checking it reads the header, which is where a damaged file shows.
  sql_error error;
  bool ok = false;
  for (int attempt = 0; attempt < 50 && !ok; ++attempt) {
    error = sql_error();
    ok = opened->run("PRAGMA journal_mode = WAL", {}, nullptr, error);
    if (!ok && !error.retry) break;
  }
  // In WAL mode NORMAL loses no integrity, only, on a power failure, the
  // last commits; FULL would wait for the disk at every commit.
  ok = ok && opened->run("PRAGMA synchronous = NORMAL", {}, nullptr, error) &&
       opened->run("PRAGMA cache_size = -65536", {}, nullptr, error);
  if (!ok) {
    message = "cannot open the history store '" + path + "': " + error.message;
    return false;
  }
  connection = std::move(opened);
  return true;
}

}  // namespace morvek
