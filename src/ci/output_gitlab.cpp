/*
 * Builds GitLab's Code Quality JSON array from findings, one issue each in input order, and writes
 * it through document_text. Each issue's fingerprint is fnv1a_64 of a key made from check, file
 * and identity, printed as 16 hex digits by hex64. A map local to each call numbers repeats of the
 * same key, so equal findings still get distinct fingerprints.
 */
#include "ci/output_gitlab.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "ci/export_document.h"

namespace morvek {

using json = nlohmann::ordered_json;

std::uint64_t fnv1a_64(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

namespace {

const char* severity_name(ci_finding::level severity) {
  switch (severity) {
    case ci_finding::level::error:
      return "major";
    case ci_finding::level::warning:
      return "minor";
    case ci_finding::level::note:
      return "info";
  }
  return "major";
}

std::string hex64(std::uint64_t value) {
  // Twenty bytes hold the 16 zero-padded digits and the terminating NUL.
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

}  // namespace

void print_gitlab_code_quality(const std::vector<ci_finding>& findings,
                               std::ostream& out) {
  json issues = json::array();
  // How often each fingerprint's text came before: the second of two equal
  // findings gets a fingerprint of its own.
  std::map<std::string, std::size_t> seen;
  for (const ci_finding& finding : findings) {
    std::string key =
        finding.check + '\n' + finding.file + '\n' + finding.identity;
    // seen[key]++ yields the count before this finding: two equal findings hash "key" and
    // "key\n1", and a third hashes "key\n2".
    const std::size_t repeat = seen[key]++;
    if (repeat > 0) key += '\n' + std::to_string(repeat);
    issues.push_back(
        {{"description", finding.message},
         {"check_name", finding.check},
         {"fingerprint", hex64(fnv1a_64(key))},
         {"severity", severity_name(finding.severity)},
         {"location",
          {{"path", finding.file},
           {"lines",
            {{"begin", finding.line > 0 ? finding.line : std::size_t{1}}}}}}});
  }
  out << document_text(issues);
}

}  // namespace morvek
