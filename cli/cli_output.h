// What the command-line companion prints. Names come from catalogued disks
// and are untrusted: human output never writes their control characters
// raw to a terminal. Machine output is either JSON (one object per line,
// names as UTF-8 with any byte that is not valid UTF-8 written as the
// escape \udcXX, which Python's "surrogateescape" turns back into the byte)
// or NUL-terminated fields, a fixed number per record, as find -print0
// users expect.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "services/error.h"

namespace vh::cli {

enum class Format { kHuman, kJson, kNull };

// A stored name as UTF-8 (encoding 0 converted from Windows-1252, encoding 1
// as stored, which may not be valid UTF-8).
std::string shown(std::string_view name, uint16_t encoding);
// A UTF-8 text made safe for a terminal: TAB, CR and LF as \t \r \n, other
// control characters (C0 and DEL) and bytes that are not valid UTF-8 as
// \xNN, C1 controls and the characters that change the direction of text
// (U+200E, U+200F, U+061C, U+202A-U+202E, U+2066-U+2069) as \uNNNN, a
// backslash doubled only when it starts such an escape.
std::string escaped(std::string_view text);
// A stored name, shown and escaped.
std::string printable(std::string_view name, uint16_t encoding);
// A quoted JSON string of a UTF-8 text (invalid bytes as \udcXX).
std::string json_string(std::string_view text);

// One field of a machine-readable record.
struct Field {
  const char* key;
  std::string text;  // UTF-8 (possibly with invalid bytes, for names)
  enum Kind { kText, kNumber, kBool, kNull } kind = kText;
};
// Prints a record as a JSON object line or as NUL-terminated fields.
void print_record(Format format, const std::vector<Field>& fields);

// Pads or cuts a text to a column width, counting characters.
std::string column(const std::string& utf8, size_t width, bool right = false);

// "Error: SUBJECT: TEXT" on standard error, in UTF-8.
void error_line(const vh::SError& error);

// Flushes standard output; on a write error (a full disk, a closed pipe)
// says so and returns false.
bool stdout_ok();

// A progress line on standard error, only when it is a terminal, at most
// every 250 ms; clear() wipes it.
class ProgressLine {
 public:
  ProgressLine();
  void show(const std::string& text);
  void clear();
  bool active() const { return terminal_; }

 private:
  bool terminal_;
  bool shown_ = false;
  uint64_t last_ms_ = 0;
};

}  // namespace vh::cli
