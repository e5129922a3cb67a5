/*
 * Writes findings as GitHub Actions workflow commands, one line each. The command comes from the
 * finding's level, followed by the file, line, col and title properties and then the message after
 * "::". escaped() is applied to each part, with stricter escaping inside properties than in the
 * message.
 */
#include "ci/output_github.h"

#include <string>

namespace morvek {

namespace {

// The runner ends a message at a line end and reads % as the start of an
// escape; a property also ends at ',' and the properties at ':'.
std::string escaped(const std::string& text, bool property) {
  std::string result;
  for (const char c : text) {
    switch (c) {
      case '%':
        result += "%25";
        break;
      case '\r':
        result += "%0D";
        break;
      case '\n':
        result += "%0A";
        break;
      case ':':
        result += property ? "%3A" : ":";
        break;
      case ',':
        result += property ? "%2C" : ",";
        break;
      default:
        result += c;
    }
  }
  return result;
}

// Falls back to "error" after the switch, so a level value outside the three listed still yields a
// command.
const char* command_name(ci_finding::level severity) {
  switch (severity) {
    case ci_finding::level::error:
      return "error";
    case ci_finding::level::warning:
      return "warning";
    case ci_finding::level::note:
      return "notice";
  }
  return "error";
}

}  // namespace

void print_github_commands(const std::vector<ci_finding>& findings,
                           std::ostream& out) {
  for (const ci_finding& finding : findings) {
    out << "::" << command_name(finding.severity) << ' ';
    if (!finding.file.empty()) {
      out << "file=" << escaped(finding.file, true) << ',';
      if (finding.line > 0) {
        out << "line=" << std::to_string(finding.line) << ',';
        if (finding.column > 0) {
          out << "col=" << std::to_string(finding.column) << ',';
        }
      }
    }
    out << "title=" << escaped(finding.title, true)
        << "::" << escaped(finding.message, false) << '\n';
  }
}

}  // namespace morvek
