// The built-in bitmap fonts: four "%FNT" blocks, font numbers that select a
// block and a size, measuring and drawing text.
//
// Font block: 0 "%FNT", 4 version, 8 family (length-prefixed, 32 bytes),
// 40 total size, 55 face count, 56 face records of 40 bytes (0: size table
// offset, 5: size count, 8: face name). Size table entries of 8 bytes
// (3: pixel size, 4: strike offset). Strike: 0 pixel size, 1 added line
// spacing, 14-15 highest code H, 16: glyph records of 12 bytes for codes 0
// to H (0: bitmap offset, 4: width, 5: height, 6: left, 7: top, 8: advance).
// Blocks may lie at odd addresses: every field is read byte by byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/views/draw_context.h"
#include "framework/views/geometry.h"

namespace vh {

struct Font {
  const uint8_t* block = nullptr;
  uint32_t strike = 0;   // offset of the strike within the block
  uint8_t size = 0;      // pixel size
};

// The four blocks linked into the program.
const uint8_t* font_block(int index);

// Resolves a block's default face at a size: the size table is walked from
// the smallest entry while the entry is below the requested size.
Font font_from_block(const uint8_t* block, unsigned size);
// Font numbers: 100 first block (smallest), 101 third block (smallest),
// 5 and 102 second block at 15, 6 and 103 second block at 12, 104 fourth
// block at 12; anything else the current default font.
Font font_for_number(unsigned number);
void set_default_font(const uint8_t* block, unsigned size);

int line_height(const Font& font);
int32_t measure_text(const Font& font, std::string_view text);
// One line of text with its pen at (x, top of the line) in origin
// coordinates, clipped to `clip` (origin coordinates) and the context.
void draw_text_run(DrawContext& context, const Font& font, int32_t x, int32_t top, const Rect* clip,
                   std::string_view text, Colour colour);

// One code of a strike: whether the strike has a glyph of its own for it
// (codes it lacks are drawn with glyph 0), its advance, and drawing it with
// the pen at (x, line top) in buffer coordinates, within `area` (buffer
// coordinates, already cut to the buffer).
bool font_holds(const Font& font, uint8_t code);
int32_t code_advance(const Font& font, uint8_t code);
void draw_code(DrawContext& context, const Font& font, int32_t x, int32_t top, const Rect& area, uint8_t code,
               Colour colour);
// The distance from the top of a line to the baseline: where the letter
// "H" stands.
int baseline(const Font& font);
// The distance from the top of a line to the top of a code's glyph.
int code_top(const Font& font, uint8_t code);

// Alignments of text in a box.
inline constexpr int kAlignLeft = 1;
inline constexpr int kAlignRight = 4;
inline constexpr int kAlignCentre = 16;

// Cuts text into the lines that fit `width` (at least one character each):
// a carriage return ends a line just after it, else the line ends after the
// last space or "/" of the run that fits, or at the run's end.
size_t next_line_length(const Font& font, std::string_view text, int32_t width);
// The line's length by that rule when its first `fits` bytes fit.
size_t line_length_within(std::string_view text, size_t fits);
void draw_text_in_box(DrawContext& context, const Font& font, int alignment, const Rect& box,
                      std::string_view text, Colour colour);
// With a font number: left-aligned, except number 3 which is right-aligned.
void draw_text_in_box(DrawContext& context, unsigned font_number, const Rect& box, std::string_view text,
                      Colour colour);

// A font object: a block, a strike and the alignment of text drawn with it
// in a box. Made by make_font_object; a record without the mark is not a
// font object (err::kInvalidObject when drawn with).
struct FontObject {
  static constexpr uint32_t kValidMark = 0x6ABA021A;
  uint32_t mark = 0;
  Font font;
  int alignment = kAlignLeft;
};
FontObject make_font_object(const Font& font, int alignment);
void draw_text_in_box(DrawContext& context, const FontObject& font, const Rect& box, std::string_view text,
                      Colour colour);

}  // namespace vh
