// Typing to select in lists and trees: the characters typed within about a
// second of each other make one prefix, and the first row whose name starts
// with it (letter case folded as the program's name comparisons fold it,
// services/text_tables.h) is the one to select. A pause starts a new
// prefix.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/views/view.h"

namespace vh {

class TypeSelect {
 public:
  // A pause longer than this starts a new prefix.
  static constexpr uint32_t kPauseMs = 1000;

  // Whether the key types a character that selects: a printing character
  // without Control or Command (Control with Alt typing a character, as
  // AltGr does on some keyboards, counts). A space only continues a prefix.
  bool selects(const KeyEvent& e) const;
  // Adds the key's character to the prefix (a new one after a pause) and
  // answers the prefix.
  const std::string& add(const KeyEvent& e);
  void reset() { prefix_.clear(); }
  const std::string& prefix() const { return prefix_; }

 private:
  std::string prefix_;
  uint32_t last_time_ = 0;
};

// Whether a name (Windows-1252, as drawn) starts with the prefix, letter
// case folded.
bool starts_with_folded(std::string_view name, std::string_view prefix);
// The first of `count` rows whose name starts with the prefix, or -1.
int32_t first_row_starting_with(std::string_view prefix, int32_t count,
                                const std::function<std::string(int32_t row)>& name_of);

}  // namespace vh
