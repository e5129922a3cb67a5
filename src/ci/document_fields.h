#ifndef MORVEK_CI_DOCUMENT_FIELDS_H
#define MORVEK_CI_DOCUMENT_FIELDS_H

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace morvek {

// Reads the fields of an export document without exceptions: each accessor
// checks the field's kind first; the first field that is missing or of the
// wrong kind sets `message` ("'rom.used' is not a number"), and every
// accessor after it returns its empty value. `where` is the path of the
// object that holds the field ("rom", "sections[3]"), empty at the top.
class field_reader {
 public:
  explicit field_reader(std::string& message) : message_(message) {}

  bool ok() const { return message_.empty(); }

  const nlohmann::json* member(const nlohmann::json& object, const char* key,
                               const std::string& where);
  const nlohmann::json* array(const nlohmann::json& object, const char* key,
                              const std::string& where);
  const nlohmann::json* object(const nlohmann::json& parent, const char* key,
                               const std::string& where);
  // A JSON number; with `null_allowed`, null reads as not a number.
  double number(const nlohmann::json& object, const char* key,
                const std::string& where, bool null_allowed = false);
  std::int64_t integer(const nlohmann::json& object, const char* key,
                       const std::string& where);
  std::string text(const nlohmann::json& object, const char* key,
                   const std::string& where);

  // Sets the message for `key` of `where` unless one is set: "'where.key'
  // what".
  void fail(const std::string& where, const char* key, const char* what);

 private:
  std::string& message_;
};

// "sections[3]": the path of an element of a list.
std::string indexed(const char* list, std::size_t i);

}  // namespace morvek

#endif
