// The JSON objects the machine writes: the state file, and the hosts' own reports.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

// A small JSON object writer: fields in the order given, two spaces in, one a line.
class StateWriter {
 public:
  void field(const char* name, int64_t value);
  void field(const char* name, const std::string& text);
  void intArray(const char* name, const int16_t* values, int count);
  void intArray(const char* name, const int64_t* values, int count);
  void intPair(const char* name, int a, int b);
  void stringArray(const char* name, const std::string* texts, int count);
  // The whole object, newline-terminated; the writer is then empty again. Strings are escaped
  // for JSON, and bytes that are not well-formed UTF-8 become U+FFFD.
  std::string finish();

 private:
  void key(const char* name);
  std::string out_ = "{";
  bool first_ = true;
};

}  // namespace pc
