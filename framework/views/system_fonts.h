// The system's fonts, for the characters the built-in fonts lack:
// fontconfig lists the installed fonts in order of preference with the
// characters each has, FreeType renders their glyphs grey-scale at the
// built-in fonts' pixel sizes. Fonts are opened when first needed and every
// rendered glyph is kept, so a character costs its rendering once.
//
// When no font can be found or opened every lookup answers "none" and the
// caller draws its mark instead.
#pragma once

#include <cstdint>
#include <vector>

struct hb_font_t;

namespace vh {

// A rendered glyph: coverage 0-255 a pixel, rows of `width` bytes; `left`
// and `top` place the bitmap from the pen on the baseline (top upwards).
struct SystemGlyph {
  int32_t width = 0, height = 0, left = 0, top = 0;
  std::vector<uint8_t> coverage;
};

inline constexpr int kNoSystemFont = -1;

// The first font, in order of preference, that has the character and can
// be opened; kNoSystemFont when none has it.
int system_font_for(uint32_t code_point);
// Whether a font (as system_font_for gives it) has the character.
bool system_font_has(int font, uint32_t code_point);
// The font's glyph of a character (0 when it has none), and the glyph's
// advance in pixels at a pixel size, for text that needs no shaping.
uint32_t system_glyph_index(int font, uint32_t code_point);
int32_t system_glyph_advance(int font, int pixel_size, uint32_t glyph);
// The font at a pixel size for shaping (null when it cannot be opened).
hb_font_t* system_shaping_font(int font, int pixel_size);
// The rendered glyph (null when it cannot be rendered).
const SystemGlyph* system_glyph(int font, int pixel_size, uint32_t glyph);

}  // namespace vh
