/*
 * Checks two helpers of the history store. redact_location masks a password in a database location
 * and leaves plain file paths and password-free URLs as written. The UTC time helpers turn seconds
 * since the epoch into ISO-8601 UTC text and check that a text has exactly that shape.
 */
#include "ci/history_store.h"

#include <gtest/gtest.h>

#include "ci/history_command.h"

namespace morvek {
namespace {

TEST(RedactLocation, HidesEveryPassword) {
  const struct {
    const char* location;
    const char* shown;
  } cases[] = {
      {"morvek-history.sqlite", "morvek-history.sqlite"},
      {"/tmp/a:b@c.sqlite", "/tmp/a:b@c.sqlite"},
      {"postgresql://ci@db/history", "postgresql://ci@db/history"},
      {"postgresql://ci:s3cret@db:5432/history",
       "postgresql://ci:***@db:5432/history"},
      {"postgres://ci:p@ss@db/history", "postgres://ci:***@db/history"},
      {"postgresql://db/history?user=ci&password=s3cret&sslmode=require",
       "postgresql://db/history?user=ci&password=***&sslmode=require"},
      {"postgresql:///history?password=s3cret",
       "postgresql:///history?password=***"},
  };
  // Only a URL's userinfo password or a password query parameter is masked. When the password
  // itself holds an '@', the mask runs to the last '@' before the host.
  for (const auto& c : cases) {
    EXPECT_EQ(redact_location(c.location), c.shown) << c.location;
  }
}

TEST(UtcTime, WritesAndChecksTheRecordedTime) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {951782400, "2000-02-29T00:00:00Z"},
      {1714564800, "2024-05-01T12:00:00Z"},
      {4102444799, "2099-12-31T23:59:59Z"},
      {-1, "1969-12-31T23:59:59Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utc_time_text(c.seconds), c.text) << c.seconds;
    EXPECT_TRUE(is_utc_time_text(c.text)) << c.text;
  }
  // Each rejected text breaks one rule: a space instead of T, no Z, month 13, hour 24, a one-digit
  // month, free text, or empty.
  for (const char* wrong :
       {"2024-05-01 12:00:00Z", "2024-05-01T12:00:00", "2024-13-01T12:00:00Z",
        "2024-05-01T24:00:00Z", "2024-5-01T12:00:00Z", "yesterday", ""}) {
    EXPECT_FALSE(is_utc_time_text(wrong)) << wrong;
  }
}

}  // namespace
}  // namespace morvek
