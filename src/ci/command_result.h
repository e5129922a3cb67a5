#ifndef MORVEK_CI_COMMAND_RESULT_H
#define MORVEK_CI_COMMAND_RESULT_H

#include <sstream>
#include <string>

namespace morvek {

// The exit codes of every morvek-ci command; the README lists them.
constexpr int kOk = 0;
constexpr int kBudgetBroken = 1;
constexpr int kLintErrors = 1;
constexpr int kUsage = 2;
constexpr int kInputUnusable = 3;
constexpr int kBudgetMalformed = 4;
constexpr int kOutputUnwritable = 5;

// Prints "morvek-ci: <message>" on the error stream and returns `code`.
int fail(int code, const std::string& message);

// Writes `text` to `path` as a whole (the old file stays as it was when that
// fails), or to standard output when `path` is empty. kOk, or
// kOutputUnwritable with the reason on the error stream.
int write_output(const std::string& text, const std::string& path);

// A stream for a report: numbers in it are written alike whatever locale
// the process was given.
std::ostringstream report_stream();

}  // namespace morvek

#endif
