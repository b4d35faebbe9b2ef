// Stored names in their encoding. A name of encoding 0 is Windows-1252 and
// is drawn as it is; a name of encoding 1 keeps the raw bytes of a file
// name, UTF-8 when valid: it is decoded, each character Windows-1252 has is
// drawn with its glyph and any other character (or malformed byte) as one
// "?". Characters that would not show as themselves are "?" too: control
// characters (a carriage return or line feed would vanish or cut the line)
// and the direction controls (which would turn the text after them round
// where the window system lays text out). Labels, menu items, list cells
// and window titles all go through these, so a name looks the same wherever
// it appears.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/views/draw_context.h"
#include "framework/views/fonts.h"
#include "framework/views/geometry.h"

namespace vh {

inline constexpr uint16_t kNameCp1252 = 0;
inline constexpr uint16_t kNameRawBytes = 1;

// The name as the fonts draw it (Windows-1252).
std::string name_for_drawing(std::string_view bytes, uint16_t encoding);
// The name as UTF-8, for the window system (titles): malformed bytes,
// control characters and direction controls as U+FFFD.
std::string name_as_utf8(std::string_view bytes, uint16_t encoding);

int32_t measure_name(const Font& font, std::string_view bytes, uint16_t encoding);
// One line, as draw_text_run.
void draw_name(DrawContext& context, const Font& font, int32_t x, int32_t top, const Rect* clip,
               std::string_view bytes, uint16_t encoding, Colour colour);

}  // namespace vh
