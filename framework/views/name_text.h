// Stored names in their encoding. A name of encoding 0 is Windows-1252; a
// name of encoding 1 keeps the raw bytes of a file name, UTF-8 when valid.
// Every character is drawn as itself: from the built-in font when it has
// the character, else from the system's fonts (text_layout.h), right-to-left
// scripts in their order. One "?" stands for a malformed byte and for a
// character no installed font has. Characters that would not show as
// themselves are "?" too: control characters (a carriage return or line
// feed would vanish or cut the line) and the direction controls (which
// would turn the text after them round). Labels, menu items, list cells and
// window titles all go through these, so a name looks the same wherever it
// appears.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/views/draw_context.h"
#include "framework/views/fonts.h"
#include "framework/views/geometry.h"

namespace vh {

inline constexpr uint16_t kNameCp1252 = 0;
inline constexpr uint16_t kNameRawBytes = 1;

// The name in Windows-1252 for texts that hold only Windows-1252 (alerts):
// every other character, malformed byte and control as "?".
std::string name_for_drawing(std::string_view bytes, uint16_t encoding);
// The name as UTF-8, for the window system (titles): malformed bytes,
// control characters and direction controls as U+FFFD.
std::string name_as_utf8(std::string_view bytes, uint16_t encoding);

int32_t measure_name(const Font& font, std::string_view bytes, uint16_t encoding);
// One line, as draw_text_run.
void draw_name(DrawContext& context, const Font& font, int32_t x, int32_t top, const Rect* clip,
               std::string_view bytes, uint16_t encoding, Colour colour);

// The byte offsets of the character boundaries of a text, from 0 to its
// length: a malformed byte is a character of its own.
std::vector<size_t> character_starts(std::string_view bytes, uint16_t encoding);
// The x offset, from where the text starts, of each boundary that
// character_starts gives, as the text is drawn: the boundary before a
// character is that character's left edge (its right edge when it is drawn
// right to left), the end is the right edge of the last character (its
// left edge when right to left).
std::vector<int32_t> character_offsets(const Font& font, std::string_view bytes, uint16_t encoding);

// A name as shown: in Windows-1252 (encoding 0, controls as "?") when it
// holds only characters Windows-1252 has, else as stored (encoding 1).
struct ShownName {
  std::string bytes;
  uint16_t encoding = kNameCp1252;
};
ShownName name_for_showing(std::string_view bytes, uint16_t encoding);

}  // namespace vh
