#ifndef MORVEK_CI_DOCUMENT_FIELDS_H
#define MORVEK_CI_DOCUMENT_FIELDS_H

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace morvek {

// Reads the fields of a JSON document without exceptions. Each accessor
// checks the field's kind first; the first field that is missing or of the
// wrong kind is recorded in `message` as "'ram.used' is not a number", and
// every later call returns a default value and records nothing. `where`
// names the object that holds the field ("segments[2]"; empty at the top).
class field_reader {
 public:
  explicit field_reader(std::string& message) : message_(message) {}

  bool ok() const { return message_.empty(); }

  // The field, or nullptr when it is missing.
  const nlohmann::json* member(const nlohmann::json& object, const char* key,
                               const std::string& where);
  const nlohmann::json* array(const nlohmann::json& object, const char* key,
                              const std::string& where);
  const nlohmann::json* object(const nlohmann::json& parent, const char* key,
                               const std::string& where);
  // A null field is not a number, or a NaN when `null_allowed`.
  double number(const nlohmann::json& object, const char* key,
                const std::string& where, bool null_allowed = false);
  std::int64_t integer(const nlohmann::json& object, const char* key,
                       const std::string& where);
  std::string text(const nlohmann::json& object, const char* key,
                   const std::string& where);

  // Records "'WHERE.KEY' WHAT" unless a field was recorded before.
  void fail(const std::string& where, const char* key, const char* what);

 private:
  std::string& message_;
};

// "segments[2]": the name of an element of a list.
std::string indexed(const char* list, std::size_t i);

}  // namespace morvek

#endif
