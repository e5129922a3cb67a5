// The history on a PostgreSQL server, through libpq. Writes run in
// SERIALIZABLE transactions; a serialization failure, a deadlock or a
// conflicting insert of the same build is reported as retryable and the
// store runs the transaction again. Parameters go as text; results come
// back as text and are turned into the column's type by its type OID.

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

#include "ci/history_store.h"

namespace morvek {

namespace {

// Type OIDs of the columns the history reads (pg_type.dat).
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;

// A message of libpq or the server, on one line.
std::string one_line(const char* text) {
  std::string line = text == nullptr ? "" : text;
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) {
    line.pop_back();
  }
  for (char& c : line) {
    if (c == '\n' || c == '\t') c = ' ';
  }
  if (line.rfind("ERROR:  ", 0) == 0) line.erase(0, 8);
  return line;
}

std::string parameter_text(const sql_value& value) {
  if (const auto* n = std::get_if<std::int64_t>(&value)) {
    return std::to_string(*n);
  }
  if (const auto* d = std::get_if<double>(&value)) {
    // Exact, and with a point whatever the process's locale.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::setprecision(17) << *d;
    return text.str();
  }
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  return std::string();
}

class postgres_connection final : public sql_connection {
 public:
  explicit postgres_connection(PGconn* connection) : connection_(connection) {}
  ~postgres_connection() override { PQfinish(connection_); }
  postgres_connection(const postgres_connection&) = delete;
  postgres_connection& operator=(const postgres_connection&) = delete;

  bool begin_write(sql_error& error) override {
    return run("BEGIN ISOLATION LEVEL SERIALIZABLE", {}, nullptr, error);
  }
  bool begin_read(sql_error& error) override {
    return run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", {}, nullptr,
               error);
  }
  bool commit(sql_error& error) override {
    return run("COMMIT", {}, nullptr, error);
  }
  void rollback() override {
    if (PQtransactionStatus(connection_) != PQTRANS_IDLE) {
      PQclear(PQexec(connection_, "ROLLBACK"));
    }
  }
  bool table_exists(const std::string& name, bool& exists,
                    sql_error& error) override {
    std::vector<sql_row> rows;
    if (!run("SELECT 1 FROM information_schema.tables WHERE table_schema = "
             "current_schema() AND table_name = $1",
             {name}, &rows, error)) {
      return false;
    }
    exists = !rows.empty();
    return true;
  }
  const char* auto_key() const override { return "BIGSERIAL PRIMARY KEY"; }
  // Any number of ours: the lock that makes first runs create tables once.
  std::string migration_lock() const override {
    return "SELECT pg_advisory_xact_lock(7352716541)";
  }

  bool each(const std::string& sql, const sql_row& parameters,
            const std::function<void(const sql_row&)>& sink,
            sql_error& error) override {
    std::vector<std::string> texts;
    std::vector<const char*> values;
    texts.reserve(parameters.size());
    for (const sql_value& value : parameters) {
      texts.push_back(parameter_text(value));
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      values.push_back(std::holds_alternative<std::nullptr_t>(parameters[i])
                           ? nullptr
                           : texts[i].c_str());
    }
    PGresult* result =
        PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()),
                     nullptr, values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
      // 40001 serialization failure, 40P01 deadlock, 23505 a unique key
      // that a concurrent transaction took first.
      error.retry = state != nullptr && (std::strcmp(state, "40001") == 0 ||
                                         std::strcmp(state, "40P01") == 0 ||
                                         std::strcmp(state, "23505") == 0);
      error.message = one_line(result != nullptr ? PQresultErrorMessage(result)
                                                 : PQerrorMessage(connection_));
      PQclear(result);
      return false;
    }
    const int columns = PQnfields(result);
    sql_row row;
    for (int r = 0; r < PQntuples(result); ++r) {
      row.clear();
      for (int c = 0; c < columns; ++c) row.push_back(value(result, r, c));
      sink(row);
    }
    PQclear(result);
    return true;
  }

 private:
  static sql_value value(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column)) return nullptr;
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
      case kInt2:
      case kInt4:
      case kInt8:
        return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
      case kFloat4:
      case kFloat8:
      case kNumeric: {
        double number = std::nan("");
        std::from_chars(text, text + std::strlen(text), number);
        return number;
      }
      default:
        return std::string(text);
    }
  }

  PGconn* connection_;
};

// `text` with the password of `location` replaced: libpq may quote the
// connection string in a message about it.
std::string without_password(std::string text, const std::string& location) {
  char* parse_error = nullptr;
  PQconninfoOption* options = PQconninfoParse(location.c_str(), &parse_error);
  PQfreemem(parse_error);
  for (PQconninfoOption* o = options; o != nullptr && o->keyword != nullptr;
       ++o) {
    if (std::strcmp(o->keyword, "password") != 0 || o->val == nullptr ||
        *o->val == '\0') {
      continue;
    }
    const std::string secret = o->val;
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + 3)) {
      text.replace(at, secret.size(), "***");
    }
  }
  PQconninfoFree(options);
  return text;
}

void ignore_notice(void*, const char*) {}

}  // namespace

bool open_postgres_connection(const std::string& location,
                              const std::string& shown,
                              std::unique_ptr<sql_connection>& connection,
                              std::string& message) {
  PGconn* opened = PQconnectdb(location.c_str());
  if (opened == nullptr || PQstatus(opened) != CONNECTION_OK) {
    std::string reason =
        opened == nullptr ? "out of memory" : one_line(PQerrorMessage(opened));
    PQfinish(opened);
    message = "cannot connect to the history store '" + shown +
              "': " + without_password(reason, location);
    return false;
  }
  PQsetNoticeProcessor(opened, ignore_notice, nullptr);
  connection = std::make_unique<postgres_connection>(opened);
  return true;
}

}  // namespace morvek
