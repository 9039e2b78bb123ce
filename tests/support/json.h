// A small reader for the state files: JSON objects, arrays, integers, strings, true/false/null.
// Shared by the test suites and the monkey (tools/monkey).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct JsonField;

struct Json {
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type type = Type::Null;
  int64_t number = 0;  // also a Bool's 0 or 1
  std::string text;
  std::vector<Json> items;
  std::vector<JsonField> fields;

  // The field of an object, or nullptr.
  const Json* find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }
  // The field of an object, or a null value when there is none; an item of an array.
  const Json& operator[](std::string_view name) const;
  const Json& operator[](size_t index) const { return items.at(index); }
  int64_t asInt() const { return number; }
  const std::string& asString() const { return text; }
};

struct JsonField {
  std::string name;
  Json value;
};

// Parses the whole text; numbers must be integers. False with a reason on bad input.
bool parseJson(std::string_view text, Json& value, std::string& error);
// The JSON file at `path` (a state file, say), or a null value when it cannot be read or parsed.
Json readJsonFile(const std::string& path);

}  // namespace support
