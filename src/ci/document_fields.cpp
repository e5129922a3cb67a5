/*
 * Implements field_reader's typed accessors on top of member, which finds a key in an object. On
 * any failure an accessor returns nullptr or a default (0, NaN for an allowed null, or an empty
 * string), and fail records only the first error into the caller's string. Once that string is
 * set, member stops at once, so every later read returns a default without touching the document
 * and a caller can read a whole structure and test ok() once at the end.
 */
#include "ci/document_fields.h"

#include <limits>

namespace morvek {

using json = nlohmann::json;

const json* field_reader::member(const json& object, const char* key,
                                 const std::string& where) {
  // After a first failure nothing more is looked up, so the first message stays and no later one
  // replaces it.
  if (!ok()) return nullptr;
  if (object.is_object()) {
    const auto found = object.find(key);
    if (found != object.end()) return &*found;
  }
  // A parent that is not an object is reported as a missing field as well.
  fail(where, key, "is missing");
  return nullptr;
}

const json* field_reader::array(const json& object, const char* key,
                                const std::string& where) {
  const json* value = member(object, key, where);
  if (value != nullptr && !value->is_array()) {
    fail(where, key, "is not an array");
    return nullptr;
  }
  return value;
}

const json* field_reader::object(const json& parent, const char* key,
                                 const std::string& where) {
  const json* value = member(parent, key, where);
  if (value != nullptr && !value->is_object()) {
    fail(where, key, "is not an object");
    return nullptr;
  }
  return value;
}

double field_reader::number(const json& object, const char* key,
                            const std::string& where, bool null_allowed) {
  const json* value = member(object, key, where);
  if (value == nullptr) return 0;
  if (value->is_number()) return value->get<double>();
  // A null passes only when the caller allows it, and then reads as NaN.
  if (null_allowed && value->is_null()) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  fail(where, key, "is not a number");
  return 0;
}

std::int64_t field_reader::integer(const json& object, const char* key,
                                   const std::string& where) {
  const json* value = member(object, key, where);
  if (value == nullptr) return 0;
  // is_number_integer rejects a float such as 2.0, so an integer field must be written without a
  // fraction.
  if (value->is_number_integer()) return value->get<std::int64_t>();
  fail(where, key, "is not an integer");
  return 0;
}

std::string field_reader::text(const json& object, const char* key,
                               const std::string& where) {
  const json* value = member(object, key, where);
  if (value == nullptr) return std::string();
  if (value->is_string()) return value->get<std::string>();
  fail(where, key, "is not a string");
  return std::string();
}

void field_reader::fail(const std::string& where, const char* key,
                        const char* what) {
  if (!ok()) return;
  // Example: where "segments[2]", key "used" and what "is not a number" give 'segments[2].used' is
  // not a number; with an empty where only the key is shown.
  message_ = "'" + (where.empty() ? std::string(key) : where + "." + key) +
             "' " + what;
}

std::string indexed(const char* list, std::size_t i) {
  return std::string(list) + "[" + std::to_string(i) + "]";
}

}  // namespace morvek
