// The history schema and the transactions of record and read, in the SQL
// that SQLite and PostgreSQL share; the connections differ only in how a
// statement reaches the store (history_sqlite.cpp, history_postgres.cpp).

#include "ci/history_store.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <unordered_map>

namespace morvek {

namespace {

// Migration N brings a store from schema N-1 to N; "{key}" is the store's
// auto-assigned integer key. Released migrations are never edited: a new
// schema is a new entry.
const std::vector<std::vector<std::string>>& migrations() {
  // Built once on first call and returned by reference; the outer index is the schema version a
  // migration starts from, so entry 0 takes a store from version 0 to 1, and its statements run in
  // order inside the caller's one write transaction. UNIQUE (branch, commit_id) is what makes two
  // writers inserting the same build collide, and builds_by_time serves the newest-first ordering
  // that builds() asks for.
  static const std::vector<std::vector<std::string>> steps = {
      {
          "CREATE TABLE schema_version (version BIGINT NOT NULL)",
          "CREATE TABLE builds (id {key}, branch TEXT NOT NULL, "
          "commit_id TEXT NOT NULL, recorded_at TEXT NOT NULL, "
          "type TEXT NOT NULL, map TEXT NOT NULL, "
          "has_sections BIGINT NOT NULL, "
          "ram_used DOUBLE PRECISION, ram_total DOUBLE PRECISION, "
          "ram_percent DOUBLE PRECISION, rom_used DOUBLE PRECISION, "
          "rom_total DOUBLE PRECISION, rom_percent DOUBLE PRECISION, "
          "UNIQUE (branch, commit_id))",
          "CREATE INDEX builds_by_time ON builds (branch, recorded_at, id)",
          "CREATE TABLE labels (build_id BIGINT NOT NULL, name TEXT NOT NULL, "
          "value TEXT NOT NULL, PRIMARY KEY (build_id, name))",
          "CREATE TABLE segments (build_id BIGINT NOT NULL, "
          "idx BIGINT NOT NULL, used DOUBLE PRECISION, "
          "total DOUBLE PRECISION, percent DOUBLE PRECISION, "
          "PRIMARY KEY (build_id, idx))",
          "CREATE TABLE searches (build_id BIGINT NOT NULL, "
          "idx BIGINT NOT NULL, text TEXT NOT NULL, total DOUBLE PRECISION, "
          "share DOUBLE PRECISION, PRIMARY KEY (build_id, idx))",
          "CREATE TABLE sections (build_id BIGINT NOT NULL, "
          "idx BIGINT NOT NULL, name TEXT NOT NULL, list TEXT NOT NULL, "
          "area_index BIGINT NOT NULL, size DOUBLE PRECISION, "
          "bits BIGINT NOT NULL, PRIMARY KEY (build_id, idx))",
          "CREATE TABLE details (build_id BIGINT NOT NULL, "
          "section_idx BIGINT NOT NULL, kind TEXT NOT NULL, body TEXT NOT "
          "NULL, "
          "PRIMARY KEY (build_id, section_idx, kind))",
      },
  };
  return steps;
}

// record_once deletes from each of these tables by build_id before it deletes the builds row, so a
// replaced build leaves none of its rows behind in them.
const char* const kChildTables[] = {"labels", "segments", "searches",
                                    "sections", "details"};

// A figure as stored: a percent that is not a number is null.
sql_value figure(double value) {
  // Not only percents: every figure passes through here, and a NaN becomes SQL NULL, which
  // as_double turns back into NaN on reading, so a NaN survives a round trip.
  if (std::isnan(value)) return nullptr;
  return value;
}

// Accepts an integer as well as a double, since a store may hand back a numeric column either way;
// null or text gives NaN.
double as_double(const sql_value& value) {
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&value)) {
    return static_cast<double>(*i);
  }
  return std::nan("");
}

// A double is truncated toward zero; null or text gives 0, which is also what an empty MAX() in
// schema_version becomes.
std::int64_t as_integer(const sql_value& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
  if (const auto* d = std::get_if<double>(&value)) {
    return static_cast<std::int64_t>(*d);
  }
  return 0;
}

// Every non-text value, null included, reads as the empty string.
std::string as_text(const sql_value& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  return std::string();
}

// Only the first "{key}" is replaced: on SQLite "id {key}" becomes "id INTEGER PRIMARY KEY", on
// PostgreSQL "id BIGSERIAL PRIMARY KEY"; statements without it pass unchanged.
std::string replaced_key(std::string sql, const char* key) {
  const std::size_t at = sql.find("{key}");
  if (at != std::string::npos) sql.replace(at, 5, key);
  return sql;
}

// Inserts `rows` into `table` with as few statements as the parameter
// limits allow: a statement of many rows is one round trip to a server.
bool insert_rows(sql_connection& connection, const std::string& table,
                 const std::string& columns, std::size_t width,
                 const std::vector<sql_row>& rows, sql_error& error) {
  // At the widest table of seven columns a full statement carries 200 × 7 = 1400 parameters; 450
  // rows go as chunks of 200, 200 and 50.
  constexpr std::size_t kRowsPerStatement = 200;
  std::size_t done = 0;
  while (done < rows.size()) {
    // Empty `rows` runs no statement at all and returns true.
    const std::size_t count = std::min(kRowsPerStatement, rows.size() - done);
    // The table and column names are pasted into the text, so they come only from the fixed
    // strings in record_once; the values all go as parameters.
    std::string sql = "INSERT INTO " + table + " (" + columns + ") VALUES ";
    sql_row parameters;
    parameters.reserve(count * width);
    for (std::size_t r = 0; r < count; ++r) {
      sql += r == 0 ? "(" : ", (";
      for (std::size_t c = 0; c < width; ++c) {
        // Placeholders are numbered across the whole statement, row r column c taking r * width +
        // c + 1: with width 3 the second row gets $4, $5, $6.
        sql += (c == 0 ? "$" : ", $") + std::to_string(r * width + c + 1);
        parameters.push_back(rows[done + r][c]);
      }
      sql += ")";
    }
    // Every full chunk of a table has the same text, so a connection that caches prepared
    // statements by their SQL text, as the SQLite one does, prepares it once.
    if (!connection.run(sql, parameters, nullptr, error)) return false;
    done += count;
  }
  return true;
}

}  // namespace

std::string history_store::failure(const std::string& what,
                                   const sql_error& error) const {
  return what + " '" + location_ + "': " + error.message;
}

// Runs inside whatever transaction the caller opened. A store without the table, and one whose
// table is empty (MAX gives NULL), both report version 0; has_table tells them apart.
bool history_store::schema_version(std::int64_t& version, bool& has_table,
                                   sql_error& error) {
  version = 0;
  if (!connection_->table_exists("schema_version", has_table, error)) {
    return false;
  }
  if (!has_table) return true;
  std::vector<sql_row> rows;
  if (!connection_->run("SELECT MAX(version) FROM schema_version", {}, &rows,
                        error)) {
    return false;
  }
  if (!rows.empty() && !rows[0].empty()) version = as_integer(rows[0][0]);
  return true;
}

// One write transaction per attempt: take the migration lock, read the version, apply every
// missing migration, write the new version, commit. A store already current just commits the empty
// transaction. Retryable failures wait 5, 10, 15… ms, up to 24.75 s of sleep over 100 attempts.
bool history_store::migrate(std::string& message) {
  constexpr int kAttempts = 100;
  for (int attempt = 1;; ++attempt) {
    sql_error error;
    bool has_table = false;
    std::int64_t version = 0;
    bool ok =
        connection_->begin_write(error) &&
        connection_->run(connection_->migration_lock(), {}, nullptr, error) &&
        schema_version(version, has_table, error);
    // A store newer than this program is left untouched rather than written to.
    if (ok && version > kHistorySchema) {
      connection_->rollback();
      message = "the history store '" + location_ + "' has schema version " +
                std::to_string(version) + "; this morvek-ci reads up to " +
                std::to_string(kHistorySchema);
      return false;
    }
    // At version 0 this runs migrations()[0] and then stores 1; a store already at kHistorySchema
    // runs nothing.
    for (std::int64_t step = version; ok && step < kHistorySchema; ++step) {
      for (const std::string& sql :
           migrations()[static_cast<std::size_t>(step)]) {
        ok = ok && connection_->run(replaced_key(sql, connection_->auto_key()),
                                    {}, nullptr, error);
      }
      // schema_version keeps a single row: the old one is deleted before the new version is
      // inserted.
      ok = ok &&
           connection_->run("DELETE FROM schema_version", {}, nullptr, error) &&
           connection_->run("INSERT INTO schema_version (version) VALUES ($1)",
                            {step + 1}, nullptr, error);
    }
    ok = ok && connection_->commit(error);
    if (ok) return true;
    // Called after any failure, even of BEGIN; both connections roll back only when a transaction
    // is open.
    connection_->rollback();
    if (!error.retry || attempt == kAttempts) {
      message = failure("cannot prepare the history store", error);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
  }
}

// Read path only: never migrates, and answers an absent, older or newer schema each with its own
// message naming the command that would help.
bool history_store::check_schema(std::string& message) {
  sql_error error;
  bool has_table = false;
  std::int64_t version = 0;
  if (!schema_version(version, has_table, error)) {
    message = failure("cannot read the history store", error);
    return false;
  }
  if (!has_table) {
    message =
        "'" + location_ + "' holds no build history (history record makes one)";
    return false;
  }
  if (version > kHistorySchema) {
    message = "the history store '" + location_ + "' has schema version " +
              std::to_string(version) + "; this morvek-ci reads up to " +
              std::to_string(kHistorySchema);
    return false;
  }
  if (version < kHistorySchema) {
    message = "the history store '" + location_ + "' has schema version " +
              std::to_string(version) +
              "; history record brings it to version " +
              std::to_string(kHistorySchema);
    return false;
  }
  return true;
}

// Replaces any build of the same branch and commit, with all its child rows, by the new one in a
// single write transaction. On failure it returns with the transaction still open; record rolls it
// back.
bool history_store::record_once(const history_build& build, sql_error& error) {
  sql_connection& c = *connection_;
  if (!c.begin_write(error)) return false;
  std::vector<sql_row> rows;
  if (!c.run("SELECT id FROM builds WHERE branch = $1 AND commit_id = $2",
             {build.branch, build.commit}, &rows, error)) {
    return false;
  }
  for (const sql_row& old : rows) {
    for (const char* table : kChildTables) {
      if (!c.run(std::string("DELETE FROM ") + table + " WHERE build_id = $1",
                 {old[0]}, nullptr, error)) {
        return false;
      }
    }
    if (!c.run("DELETE FROM builds WHERE id = $1", {old[0]}, nullptr, error)) {
      return false;
    }
  }

  const build_snapshot& f = build.figures;
  rows.clear();
  // RETURNING hands the new auto-assigned key back as a one-row result, read into `rows`.
  if (!c.run("INSERT INTO builds (branch, commit_id, recorded_at, type, map, "
             "has_sections, ram_used, ram_total, ram_percent, rom_used, "
             "rom_total, rom_percent) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, "
             "$9, $10, $11, $12) RETURNING id",
             {build.branch, build.commit, build.time, f.type, f.map,
              std::int64_t{f.has_sections ? 1 : 0}, figure(f.ram.used),
              figure(f.ram.total), figure(f.ram.percent), figure(f.rom.used),
              figure(f.rom.total), figure(f.rom.percent)},
             &rows, error)) {
    return false;
  }
  if (rows.empty() || rows[0].empty()) {
    error.message = "the store assigned no key to the build";
    return false;
  }
  // The key is kept as the value the store returned and copied into every child row.
  const sql_value id = rows[0][0];

  std::vector<sql_row> labels;
  for (const auto& label : build.labels) {
    labels.push_back({id, label.first, label.second});
  }
  std::vector<sql_row> segments;
  // idx keeps each list's original order, which builds() restores through ORDER BY idx.
  for (std::size_t i = 0; i < f.segments.size(); ++i) {
    const usage_figures& s = f.segments[i];
    segments.push_back({id, static_cast<std::int64_t>(i), figure(s.used),
                        figure(s.total), figure(s.percent)});
  }
  std::vector<sql_row> searches;
  for (std::size_t i = 0; i < f.searches.size(); ++i) {
    const search_figures& s = f.searches[i];
    searches.push_back({id, static_cast<std::int64_t>(i), s.text,
                        figure(s.total), figure(s.share)});
  }
  std::vector<sql_row> sections;
  sections.reserve(f.sections.size());
  for (std::size_t i = 0; i < f.sections.size(); ++i) {
    const section_figures& s = f.sections[i];
    sections.push_back({id, static_cast<std::int64_t>(i), s.name, s.list,
                        s.area_index, figure(s.size),
                        std::int64_t{s.bits ? 1 : 0}});
  }
  std::vector<sql_row> details;
  for (const history_build::detail& d : build.details) {
    details.push_back({id, d.section, d.kind, d.json});
  }
  // The inserts stop at the first failure, and commit runs only when all have succeeded.
  return insert_rows(c, "labels", "build_id, name, value", 3, labels, error) &&
         insert_rows(c, "segments", "build_id, idx, used, total, percent", 5,
                     segments, error) &&
         insert_rows(c, "searches", "build_id, idx, text, total, share", 5,
                     searches, error) &&
         insert_rows(c, "sections",
                     "build_id, idx, name, list, area_index, size, bits", 7,
                     sections, error) &&
         insert_rows(c, "details", "build_id, section_idx, kind, body", 4,
                     details, error) &&
         c.commit(error);
}

// Migration runs first in its own transaction, so a store is brought to the current schema before
// any build is written. Retries here wait 2, 4, 6… ms, at most 9.9 s over 100 attempts.
bool history_store::record(const history_build& build, std::string& message) {
  if (!migrate(message)) return false;
  // Parallel jobs of one pipeline record at once; a writer that loses a
  // race for the lock, or whose transaction the server cannot serialize,
  // runs it again, so the user never sees the conflict.
  constexpr int kAttempts = 100;
  for (int attempt = 1;; ++attempt) {
    sql_error error;
    if (record_once(build, error)) return true;
    connection_->rollback();
    if (!error.retry || attempt == kAttempts) {
      message = failure("cannot record the build in", error);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * attempt));
  }
}

bool history_store::builds(const std::string& branch, std::size_t last,
                           std::vector<history_build>& out,
                           std::string& message) {
  out.clear();
  if (!check_schema(message)) return false;
  sql_connection& c = *connection_;
  sql_error error;
  std::vector<sql_row> rows;
  // last == 0 means every build: the limit becomes INT64_MAX.
  const std::int64_t limit =
      last == 0 ? INT64_MAX : static_cast<std::int64_t>(last);
  // One read transaction around all queries, so the builds and the child rows read after them come
  // from the same state of the store.
  bool ok = c.begin_read(error) &&
            c.run(
                "SELECT id, commit_id, recorded_at, type, map, has_sections, "
                "ram_used, ram_total, ram_percent, rom_used, rom_total, "
                "rom_percent FROM builds WHERE branch = $1 "
                "ORDER BY recorded_at DESC, id DESC LIMIT $2",
                {branch, limit}, &rows, error);
  std::unordered_map<std::int64_t, std::size_t>
      index;  // build id -> place in `out`
  if (ok) {
    out.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const sql_row& r = rows[i];
      history_build& b = out[rows.size() - 1 - i];
      index[as_integer(r[0])] = rows.size() - 1 - i;
      b.branch = branch;
      b.commit = as_text(r[1]);
      b.time = as_text(r[2]);
      b.figures.type = as_text(r[3]);
      b.figures.map = as_text(r[4]);
      b.figures.has_sections = as_integer(r[5]) != 0;
      // The first initializer gets ram_total (r[7]) and the second ram_used (r[6]), the reverse of
      // the column order; rom and segments do the same.
      b.figures.ram = {as_double(r[7]), as_double(r[6]), as_double(r[8])};
      b.figures.rom = {as_double(r[10]), as_double(r[9]), as_double(r[11])};
    }
  }
  // The rows of each child table for the builds of the branch, in order.
  const auto children = [&](const std::string& sql, auto&& take) {
    ok = ok && c.each(
                   sql, {branch},
                   [&](const sql_row& r) {
                     const auto found = index.find(as_integer(r[0]));
                     if (found != index.end()) take(out[found->second], r);
                   },
                   error);
  };
  // Only labels, segments and searches are read back; sections and details stay in the store.
  if (!out.empty()) {
    children(
        "SELECT l.build_id, l.name, l.value FROM labels l JOIN builds b ON "
        "b.id = l.build_id WHERE b.branch = $1 ORDER BY l.build_id, l.name",
        [](history_build& b, const sql_row& r) {
          // Labels come back sorted by name, not in the order they were recorded.
          b.labels.emplace_back(as_text(r[1]), as_text(r[2]));
        });
    children(
        "SELECT s.build_id, s.used, s.total, s.percent FROM segments s JOIN "
        "builds b ON b.id = s.build_id WHERE b.branch = $1 "
        "ORDER BY s.build_id, s.idx",
        [](history_build& b, const sql_row& r) {
          b.figures.segments.push_back(
              {as_double(r[2]), as_double(r[1]), as_double(r[3])});
        });
    children(
        "SELECT s.build_id, s.text, s.total, s.share FROM searches s JOIN "
        "builds b ON b.id = s.build_id WHERE b.branch = $1 "
        "ORDER BY s.build_id, s.idx",
        [](history_build& b, const sql_row& r) {
          b.figures.searches.push_back(
              {as_text(r[1]), as_double(r[2]), as_double(r[3])});
        });
  }
  ok = ok && c.commit(error);
  // On any failure `out` is cleared, so the caller never gets a partial history.
  if (!ok) {
    c.rollback();
    out.clear();
    message = failure("cannot read the history store", error);
  }
  return ok;
}

std::string redact_location(const std::string& location) {
  if (!is_postgres_location(location)) return location;
  // The scheme is known to be present, since is_postgres_location has just accepted the prefix.
  const std::size_t scheme = location.find("://") + 3;
  const std::size_t host_end = location.find_first_of("/?", scheme);
  const std::size_t at = location.rfind('@', host_end);
  std::string shown = location;
  if (at != std::string::npos && at >= scheme) {
    const std::size_t colon = location.find(':', scheme);
    if (colon != std::string::npos && colon < at) {
      shown = location.substr(0, colon + 1) + "***" + location.substr(at);
    }
  }
  // A password may also be given as a parameter: ...?password=secret
  for (std::size_t p = shown.find("password="); p != std::string::npos;
       p = shown.find("password=", p + 1)) {
    // The value runs to the next '&' or the end of the string; "?password=pw&sslmode=require"
    // becomes "?password=***&sslmode=require".
    const std::size_t begin = p + 9;
    const std::size_t end = shown.find('&', begin);
    shown.replace(begin,
                  end == std::string::npos ? std::string::npos : end - begin,
                  "***");
  }
  return shown;
}

// Prefix tests: rfind at position 0 can match only at the start.
bool is_postgres_location(const std::string& location) {
  return location.rfind("postgresql://", 0) == 0 ||
         location.rfind("postgres://", 0) == 0;
}

// Any location that is not a PostgreSQL URL is taken as an SQLite file path, and `create` applies
// only to that case. The redacted form is computed once and used both in connection messages and
// as the store's name.
bool open_history_store(const std::string& location, bool create,
                        std::unique_ptr<history_store>& store,
                        std::string& message) {
  const std::string shown = redact_location(location);
  std::unique_ptr<sql_connection> connection;
  const bool opened =
      is_postgres_location(location)
          ? open_postgres_connection(location, shown, connection, message)
          : open_sqlite_connection(location, create, connection, message);
  if (!opened) return false;
  store = std::make_unique<history_store>(std::move(connection), shown);
  return true;
}

}  // namespace morvek
