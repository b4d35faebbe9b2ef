// Typed text in its two forms, as names have them: Windows-1252 (encoding 0)
// while every character has a Windows-1252 code, UTF-8 (encoding 1) once one
// has not. Its characters are those of services/characters.h, and the
// caret only ever stands between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/characters.h"

namespace vh {

struct TypedText {
  std::string bytes;
  uint16_t encoding = 0;
};

// The text as UTF-8 (encoding 1 as it is, malformed bytes kept).
std::string typed_text_utf8(std::string_view bytes, uint16_t encoding);
// The form a UTF-8 text is kept in: Windows-1252 when it can be.
TypedText typed_text_from_utf8(std::string_view utf8);
// The form a text of either encoding is kept in (a name of encoding 1 that
// Windows-1252 can hold becomes encoding 0).
TypedText typed_text(std::string_view bytes, uint16_t encoding);

// Letters and digits of every script and the underscore: what words are
// made of. Punctuation, symbols, spaces and controls are not.
bool is_word_code_point(uint32_t code_point);

// A pasted or dropped text for a box of one line: each run of line ends
// becomes one space, and line ends at the text's end go.
std::string one_line(std::string_view text);

}  // namespace vh
