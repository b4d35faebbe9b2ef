// make_font: renders a font into a bitmap font block ("%FNT") with one face
// and one or more strikes, 1 bit per pixel, one glyph for every
// Windows-1252 code.
//
//   make_font OUTPUT FAMILY FONT_FILE:SIZE:PPEM [FONT_FILE:SIZE:PPEM...]
//
// SIZE is the strike's pixel size (the line height less the added spacing),
// PPEM the size FreeType renders at. Codes 0x80-0x9F go through the
// Windows-1252 table; its five undefined codes get blank glyphs. Glyph 0 is
// an open box, drawn for anything without a glyph of its own.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

[[noreturn]] void fail(const std::string& m) {
  std::fprintf(stderr, "make_font: %s\n", m.c_str());
  std::exit(1);
}

void set32(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v >> 24);
  b[at + 1] = uint8_t(v >> 16);
  b[at + 2] = uint8_t(v >> 8);
  b[at + 3] = uint8_t(v);
}

constexpr uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct Glyph {
  int width = 0, height = 0, left = 0, top = 0, advance = 0;
  Bytes bits;  // rows of (width + 7) / 8 bytes
};

struct Strike {
  int size = 0, spacing = 0;
  std::vector<Glyph> glyphs;  // codes 0 to 256
};

Glyph render(FT_Face face, uint32_t codepoint, int baseline) {
  Glyph g;
  FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (!index) return g;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) return g;
  FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.advance = static_cast<int>(std::lround(slot->advance.x / 64.0));
  int left = slot->bitmap_left, top = baseline - slot->bitmap_top;
  // Offsets are unsigned: a glyph reaching left of the pen or above the line
  // is cut there.
  int skip_cols = left < 0 ? -left : 0, skip_rows = top < 0 ? -top : 0;
  g.left = std::max(left, 0);
  g.top = std::max(top, 0);
  g.width = std::max(0, static_cast<int>(bm.width) - skip_cols);
  g.height = std::max(0, static_cast<int>(bm.rows) - skip_rows);
  int row_bytes = (g.width + 7) / 8;
  g.bits.assign(static_cast<size_t>(row_bytes * g.height), 0);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      const uint8_t* src = bm.buffer + (y + skip_rows) * bm.pitch;
      int sx = x + skip_cols;
      if (src[sx / 8] & (0x80 >> (sx % 8))) g.bits[static_cast<size_t>(y * row_bytes + x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
  return g;
}

// An open box the height of a capital letter, for codes without glyphs.
Glyph missing_box(int baseline, int cap_height, int advance) {
  Glyph g;
  g.width = std::max(3, advance - 3);
  g.height = std::max(3, cap_height);
  g.left = 1;
  g.top = std::max(0, baseline - g.height);
  g.advance = g.width + 3;
  int row_bytes = (g.width + 7) / 8;
  g.bits.assign(static_cast<size_t>(row_bytes * g.height), 0);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (y == 0 || y == g.height - 1 || x == 0 || x == g.width - 1)
        g.bits[static_cast<size_t>(y * row_bytes + x / 8)] |= uint8_t(0x80 >> (x % 8));
  return g;
}

Strike make_strike(const std::string& file, int size, int ppem) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib)) fail("FreeType will not start");
  if (FT_New_Face(lib, file.c_str(), 0, &face)) fail("cannot open " + file);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem))) fail("cannot size " + file);
  int ascent = static_cast<int>(std::lround(face->size->metrics.ascender / 64.0));
  int descent = static_cast<int>(std::lround(-face->size->metrics.descender / 64.0));
  Strike s;
  s.size = size;
  s.spacing = std::max(0, ascent + descent - size);
  // The baseline sits so that the font's ascent and descent share the line.
  int baseline = ascent - std::max(0, ascent + descent - (size + s.spacing)) / 2;
  Glyph capital = render(face, 'H', baseline);
  Glyph space = render(face, ' ', baseline);
  s.glyphs.resize(257);
  s.glyphs[0] = missing_box(baseline, capital.height, capital.advance);
  for (int c = 1; c < 256; ++c) {
    uint32_t cp = (c >= 0x80 && c <= 0x9F) ? kHigh[c - 0x80] : static_cast<uint32_t>(c);
    if (c < 32 || c == 127) continue;  // controls: no glyph, drawn as glyph 0
    if (cp == 0) {
      s.glyphs[c].advance = space.advance;  // undefined codes: blank
      continue;
    }
    s.glyphs[c] = render(face, cp, baseline);
  }
  s.glyphs[256] = s.glyphs[0];
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) fail("usage: make_font OUTPUT FAMILY FONT_FILE:SIZE:PPEM...");
  std::string family = argv[2];
  if (family.size() > 31) fail("family name too long");
  std::vector<Strike> strikes;
  for (int i = 3; i < argc; ++i) {
    std::string spec = argv[i];
    size_t a = spec.rfind(':'), b = spec.rfind(':', a - 1);
    if (a == std::string::npos || b == std::string::npos) fail("expected FILE:SIZE:PPEM, got " + spec);
    strikes.push_back(make_strike(spec.substr(0, b), std::stoi(spec.substr(b + 1, a - b - 1)), std::stoi(spec.substr(a + 1))));
  }
  std::sort(strikes.begin(), strikes.end(), [](const Strike& x, const Strike& y) { return x.size < y.size; });

  // Header (56), one face record (40), the size table, then the strikes with
  // their glyph records, then every bitmap.
  Bytes b(56 + 40 + 8 * strikes.size(), 0);
  b[0] = '%', b[1] = 'F', b[2] = 'N', b[3] = 'T';
  set32(b, 4, 0x00010000);
  b[8] = static_cast<uint8_t>(family.size());
  std::copy(family.begin(), family.end(), b.begin() + 9);
  b[55] = 1;
  set32(b, 56, 96);  // the face's size table
  b[61] = static_cast<uint8_t>(strikes.size());
  std::vector<size_t> strike_at;
  for (size_t k = 0; k < strikes.size(); ++k) {
    strike_at.push_back(b.size());
    b.resize(b.size() + 16 + 12 * 257, 0);
  }
  for (size_t k = 0; k < strikes.size(); ++k) {
    const Strike& s = strikes[k];
    size_t table = 96 + 8 * k, at = strike_at[k];
    b[table + 3] = static_cast<uint8_t>(s.size);
    set32(b, table + 4, static_cast<uint32_t>(at));
    b[at] = static_cast<uint8_t>(s.size);
    b[at + 1] = static_cast<uint8_t>(s.spacing);
    b[at + 14] = 1;  // highest code: 256
    b[at + 15] = 0;
    for (int c = 0; c <= 256; ++c) {
      const Glyph& g = s.glyphs[static_cast<size_t>(c)];
      size_t r = at + 16 + 12 * static_cast<size_t>(c);
      set32(b, r, static_cast<uint32_t>(b.size()));
      b[r + 4] = static_cast<uint8_t>(g.width);
      b[r + 5] = static_cast<uint8_t>(g.height);
      b[r + 6] = static_cast<uint8_t>(g.left);
      b[r + 7] = static_cast<uint8_t>(g.top);
      b[r + 8] = static_cast<uint8_t>(g.advance);
      b.insert(b.end(), g.bits.begin(), g.bits.end());
    }
  }
  set32(b, 40, static_cast<uint32_t>(b.size()));
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!out) fail(std::string("cannot write ") + argv[1]);
  for (const Strike& s : strikes)
    std::printf("%s: size %d, spacing %d, 'M' advance %d\n", argv[1], s.size, s.spacing, s.glyphs['M'].advance);
  return 0;
}
