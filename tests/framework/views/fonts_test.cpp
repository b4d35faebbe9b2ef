// Font numbers, measuring, drawing runs and text in a box, on the real
// blocks and on a small hand-made block whose glyphs are known exactly.
#include "framework/views/fonts.h"

#include <gtest/gtest.h>

#include <vector>

#include "services/big_endian.h"

namespace vh {
namespace {

// A font block with one strike of pixel size 10 and spacing 2. Every code
// has a record: printable codes advance 5 with a single inked pixel at the
// pen; code 0 advances 7; codes listed in `zero` advance 0; 'W' is 9 pixels
// wide with its first and last pixels inked.
std::vector<uint8_t> fixture_block(std::vector<int> zero = {13, 'B'}) {
  std::vector<uint8_t> b(56 + 40 + 8, 0);
  std::memcpy(b.data(), "%FNT", 4);
  b[55] = 1;
  write_be32(b.data() + 56, 96);
  b[61] = 1;
  b[96 + 3] = 10;
  size_t strike = b.size();
  write_be32(b.data() + 100, static_cast<uint32_t>(strike));
  b.resize(strike + 16 + 12 * 257, 0);
  b[strike] = 10;
  b[strike + 1] = 2;
  write_be16(b.data() + strike + 14, 256);
  size_t dot = b.size();
  b.push_back(0x80);  // a 1 x 1 bitmap
  size_t wide = b.size();
  b.push_back(0x80);  // a 9 x 1 bitmap: first and last pixels
  b.push_back(0x80);
  for (int code = 0; code <= 256; ++code) {
    uint8_t* r = b.data() + strike + 16 + 12 * code;
    bool printable = code >= 32 && code < 256;
    write_be32(r, static_cast<uint32_t>(code == 'W' ? wide : dot));
    r[4] = code == 'W' ? 9 : (printable || code == 0 ? 1 : 0);
    r[5] = r[4] ? 1 : 0;
    r[8] = code == 0 ? 7 : (printable ? 5 : 0);
    for (int z : zero)
      if (z == code) r[8] = 0;
  }
  write_be32(b.data() + 40, static_cast<uint32_t>(b.size()));
  return b;
}

Font fixture_font(const std::vector<uint8_t>& block) { return font_from_block(block.data(), 0); }

TEST(FontNumbers, SelectBlocksAndSizes) {
  struct Case {
    unsigned number;
    int block;
    int size;
  } cases[] = {{100, 0, 15}, {101, 2, 15}, {5, 1, 15}, {102, 1, 15}, {6, 1, 12}, {103, 1, 12}, {104, 3, 12}};
  for (const Case& c : cases) {
    Font f = font_for_number(c.number);
    EXPECT_EQ(f.block, font_block(c.block)) << c.number;
    EXPECT_EQ(f.size, c.size) << c.number;
  }
  // Any other number is the default font: the first block at its smallest.
  for (unsigned other : {0u, 2u, 3u, 99u, 105u, 255u}) EXPECT_EQ(font_for_number(other).block, font_block(0));
  set_default_font(font_block(3), 12);
  EXPECT_EQ(font_for_number(7).block, font_block(3));
  set_default_font(font_block(0), 0);
  // Size walking stops at the last entry, and 0 gives the smallest.
  EXPECT_EQ(font_from_block(font_block(1), 0).size, 12);
  EXPECT_EQ(font_from_block(font_block(1), 13).size, 15);
  EXPECT_EQ(font_from_block(font_block(1), 40).size, 15);
}

TEST(FontBlocks, EveryCodeHasAGlyph) {
  for (int b = 0; b < 4; ++b) {
    const uint8_t* block = font_block(b);
    EXPECT_EQ(std::memcmp(block, "%FNT", 4), 0);
    EXPECT_EQ(block[8], 3);  // three-letter family names
    Font f = font_from_block(block, 0);
    EXPECT_EQ(read_be16(block + f.strike + 14), 256);
    EXPECT_GT(measure_text(f, "M"), 0);
    EXPECT_GE(line_height(f), f.size);
    // Curly quotes, the euro sign and accented letters have their own glyphs.
    for (const char* s : {"\x93", "\x94", "\x80", "\xC4", "\xE9"})
      EXPECT_GT(measure_text(f, s), 0) << b << " " << int(static_cast<uint8_t>(s[0]));
  }
}

TEST(Measuring, CarriageReturnsAndGlyphZero) {
  std::vector<uint8_t> block = fixture_block();
  Font f = fixture_font(block);
  EXPECT_EQ(line_height(f), 12);
  EXPECT_EQ(measure_text(f, ""), 0);
  EXPECT_EQ(measure_text(f, "AA"), 10);
  EXPECT_EQ(measure_text(f, "A\rA"), 10);  // 13 takes no room
  EXPECT_EQ(measure_text(f, "B"), 7);      // advance 0: measured as glyph 0
  EXPECT_EQ(measure_text(f, "\x01"), 7);   // a control without a glyph
  Font beyond = f;
  beyond.strike = static_cast<uint32_t>(block.size()) + 1;
  EXPECT_EQ(measure_text(beyond, "AA"), 0);
}

TEST(Drawing, GlyphBitsAndClipping) {
  std::vector<uint8_t> block = fixture_block();
  Font f = fixture_font(block);
  DrawContext c(40, 10);
  draw_text_run(c, f, 2, 3, nullptr, "W", 0xFF0000);
  // A 9-pixel row takes two bytes; the leftmost pixel is bit 7 of the first.
  EXPECT_EQ(c.pixel(2, 3), 0xFF0000u);
  EXPECT_EQ(c.pixel(10, 3), 0xFF0000u);
  EXPECT_EQ(c.pixel(3, 3), 0u);
  EXPECT_EQ(c.pixel(9, 3), 0u);

  DrawContext d(40, 10);
  Rect clip{0, 0, 12, 10};
  draw_text_run(d, f, 0, 0, &clip, "AAAA", 0x00FF00);  // pixels at 0, 5, 10, 15
  EXPECT_EQ(d.pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(d.pixel(10, 0), 0x00FF00u);
  EXPECT_EQ(d.pixel(15, 0), 0u);
  d.set_origin({20, 5});  // origin moves everything
  draw_text_run(d, f, 0, 0, nullptr, "A", 0x0000FF);
  EXPECT_EQ(d.pixel(20, 5), 0x0000FFu);
}

TEST(TextInBox, LineBreaking) {
  std::vector<uint8_t> block = fixture_block();
  Font f = fixture_font(block);
  struct Case {
    const char* text;
    int width;
    size_t length;
  } cases[] = {
      {"aaa bbb ccc", 35, 4},  // seven characters fit: break after the space
      {"ab\rcd", 100, 3},      // a carriage return ends the line
      {"abcdefghij", 20, 4},   // no space: the run that fits
      {"abcdefghij", 1, 1},    // at least one character
      {"a/b/cdef", 25, 4},     // "/" breaks too
      {"short", 100, 5},       // the rest fits
      {"", 10, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(next_line_length(f, c.text, c.width), c.length) << c.text;
}

TEST(TextInBox, AlignmentAndLines) {
  std::vector<uint8_t> block = fixture_block();
  Font f = fixture_font(block);
  auto first_ink = [](const DrawContext& c, int y) {
    for (int x = 0; x < c.width(); ++x)
      if (c.pixel(x, y)) return x;
    return -1;
  };
  Rect box{0, 0, 40, 30};
  for (auto [alignment, expected] : {std::pair{kAlignLeft, 0}, std::pair{kAlignRight, 30}, std::pair{kAlignCentre, 15}}) {
    DrawContext c(40, 30);
    draw_text_in_box(c, f, alignment, box, "aa", 0xFFFFFF);
    EXPECT_EQ(first_ink(c, 0), expected) << alignment;
  }
  DrawContext c(40, 30);
  draw_text_in_box(c, f, kAlignLeft, box, "aaaaaaaa bb", 0xFFFFFF);  // two lines, 12 pixels apart
  EXPECT_EQ(first_ink(c, 0), 0);
  EXPECT_EQ(first_ink(c, 12), 0);
  EXPECT_EQ(first_ink(c, 24), -1);
  DrawContext right(40, 30);
  draw_text_in_box(right, 3u, box, "x", 0xFFFFFF);  // font number 3 is right-aligned
  int leftmost = 40;
  for (int y = 0; y < 30; ++y)
    if (first_ink(right, y) >= 0) leftmost = std::min(leftmost, first_ink(right, y));
  EXPECT_GT(leftmost, 30);
  EXPECT_LT(leftmost, 40);
}

}  // namespace
}  // namespace vh
