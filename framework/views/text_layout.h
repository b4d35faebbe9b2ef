// One line of a name or text laid out for drawing: its characters decoded,
// each given a glyph (the built-in font's when it has one, else a system
// font's, else the mark "?"), right-to-left runs put in visual order and
// scripts that join or combine shaped. Measuring and drawing both use the
// layout, so what is measured is what is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/views/draw_context.h"
#include "framework/views/fonts.h"
#include "framework/views/geometry.h"

namespace vh {

struct PlacedGlyph {
  int32_t x = 0;         // pen from the start of the line
  int32_t y_offset = 0;  // upwards from the baseline
  int font = -1;         // -1: `code` of the built-in font; else a system font
  uint32_t glyph = 0;    // the code or the system font's glyph
};

// A character: its bytes in the text and where it is drawn.
struct LaidCharacter {
  size_t start = 0, end = 0;  // bytes
  int32_t left = 0, right = 0;
  bool right_to_left = false;
};

struct TextLayout {
  int32_t width = 0;
  std::vector<PlacedGlyph> glyphs;         // in visual order
  std::vector<LaidCharacter> characters;  // in the text's order
};

// The layout of a text of encoding 0 (Windows-1252) or 1 (raw bytes, UTF-8
// when valid). Layouts are kept for the texts drawn most recently.
const TextLayout& layout_text(const Font& font, std::string_view bytes, uint16_t encoding);

// Draws a layout with its pen at (x, top of the line) in origin
// coordinates, clipped to `clip` (origin coordinates) and the context.
void draw_layout(DrawContext& context, const Font& font, const TextLayout& layout, int32_t x, int32_t top,
                 const Rect* clip, Colour colour);

}  // namespace vh
