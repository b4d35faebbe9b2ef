// Texts of several lines in their encoding (0 Windows-1252, 1 UTF-8): a
// message that quotes a name of any script is wrapped as draw_text_in_box
// wraps the system's texts (at a carriage return, else after the last space
// or "/" that fits, else between characters) and each line is drawn through
// draw_name, so the name shows as itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/views/draw_context.h"
#include "framework/views/fonts.h"
#include "framework/views/geometry.h"

namespace vh {

// The length in bytes of the first line of `text` in a column `width` wide;
// at least one character.
size_t next_message_line(const Font& font, std::string_view text, uint16_t encoding, int32_t width);
// How many lines the text takes in such a column.
int32_t message_line_count(const Font& font, std::string_view text, uint16_t encoding, int32_t width);
void draw_message_in_box(DrawContext& context, const Font& font, int alignment, const Rect& box,
                         std::string_view text, uint16_t encoding, Colour colour);

}  // namespace vh
