// Bitmap fonts: lookup, measuring and drawing.
#include "framework/views/fonts.h"

#include "resources/embedded.h"
#include "services/error.h"

namespace vh {
namespace {

// Multi-byte fields are read most significant byte first: the bytes 00 00 01 2C give 300.
uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }

// Stays empty until `font_for_number` first falls to its default case or `set_default_font`
// replaces it.
Font g_default{};

struct Glyph {
  uint32_t bitmap = 0;
  int width = 0, height = 0, left = 0, top = 0, advance = 0;
};

// Reads glyph records of a strike that lies inside its block.
class StrikeReader {
 public:
  // The 16-byte strike header must lie within the block's total size, and then so must its H+1
  // records of 12 bytes. With H = 127 that is 16 + 12 × 128 = 1552 bytes from the strike. An
  // invalid reader makes every caller return 0 or draw nothing.
  explicit StrikeReader(const Font& f) : f_(f) {
    if (!f.block) return;
    total_ = be32(f.block + 40);
    if (f.strike + 16 > total_) return;
    high_ = be16(f.block + f.strike + 14);
    if (f.strike + 16 + 12 * (uint64_t{high_} + 1) > total_) return;
    valid_ = true;
  }
  bool valid() const { return valid_; }
  uint32_t total() const { return total_; }
  // Whether the code has a glyph of its own.
  bool holds(uint8_t code) const { return code <= high_ && record(code).advance != 0; }

  // The glyph drawn for a code: glyph 0 above H and for codes whose advance
  // is 0 (except a carriage return, which takes no room).
  Glyph glyph(uint8_t code) const {
    Glyph g = record(code > high_ ? 0 : code);
    if (g.advance == 0 && code != 13) g = record(0);
    return g;
  }

 private:
  // Fields are unsigned bytes, so `left` and `top` are never negative. `bitmap` is an offset from
  // the start of the block.
  Glyph record(uint32_t code) const {
    const uint8_t* r = f_.block + f_.strike + 16 + 12 * code;
    return {be32(r), r[4], r[5], r[6], r[7], r[8]};
  }
  const Font& f_;
  uint32_t total_ = 0, high_ = 0;
  bool valid_ = false;
};

}  // namespace

// Any index outside 0 to 3 gives null, and `font_from_block` turns that into an empty Font.
const uint8_t* font_block(int index) {
  switch (index) {
    case 0: return vh_font1;
    case 1: return vh_font2;
    case 2: return vh_font3;
    case 3: return vh_font4;
    default: return nullptr;
  }
}

// Only the first face record is used. Example with sizes 9, 12, 15: asking for 12 picks 12, 13
// picks 15, 20 stops at the last entry (15), and 0 picks 9.
Font font_from_block(const uint8_t* block, unsigned size) {
  Font f;
  if (!block || block[55] == 0) return f;
  f.block = block;
  const uint8_t* face = block + 56;
  uint32_t table = be32(face);
  unsigned count = face[5];
  if (count == 0) return f;
  unsigned i = 0;
  while (i + 1 < count && block[table + 8 * i + 3] < size) ++i;
  f.size = block[table + 8 * i + 3];
  f.strike = be32(block + table + 8 * i + 4);
  return f;
}

Font font_for_number(unsigned number) {
  switch (number) {
    case 100: return font_from_block(font_block(0), 0);
    case 101: return font_from_block(font_block(2), 0);
    case 5:
    case 102: return font_from_block(font_block(1), 15);
    case 6:
    case 103: return font_from_block(font_block(1), 12);
    case 104: return font_from_block(font_block(3), 12);
    default:
      if (!g_default.block) g_default = font_from_block(font_block(0), 0);
      return g_default;
  }
}

void set_default_font(const uint8_t* block, unsigned size) { g_default = font_from_block(block, size); }

int line_height(const Font& font) {
  // Height is the strike's pixel size plus its added spacing, for example 12 + 2 = 14. It is 0 for
  // an empty font or when those bytes lie past the block's end.
  if (!font.block || font.strike + 2 > be32(font.block + 40)) return 0;
  return font.block[font.strike] + font.block[font.strike + 1];
}

int32_t measure_text(const Font& font, std::string_view text) {
  StrikeReader strike(font);
  if (!strike.valid()) return 0;
  int32_t width = 0;
  // Each byte is one code with no kerning, so the width is the plain sum of advances.
  for (char c : text) width += strike.glyph(static_cast<uint8_t>(c)).advance;
  return width;
}

namespace {

// Draws one glyph of a valid strike; false when its bitmap lies outside the
// block.
bool draw_glyph(DrawContext& context, const Font& font, const StrikeReader& strike, int32_t pen, int32_t line_top,
                const Rect& area, uint8_t code, Colour colour) {
  Glyph g = strike.glyph(code);
  // Bitmap rows are padded to whole bytes, so a width of 10 takes 2 bytes per row. A bitmap
  // reaching past the block's total size is refused.
  uint32_t row_bytes = (static_cast<uint32_t>(g.width) + 7) / 8;
  if (g.bitmap > strike.total() || g.bitmap + uint64_t{row_bytes} * static_cast<uint32_t>(g.height) > strike.total())
    return false;
  const uint8_t* bits = font.block + g.bitmap;
  int32_t gx = pen + g.left, gy = line_top + g.top;
  for (int32_t row = 0; row < g.height; ++row) {
    int32_t y = gy + row;
    // Rows and columns outside `area` are skipped one by one, so a partly clipped glyph still
    // draws its visible part.
    if (y < area.top || y >= area.bottom) continue;
    const uint8_t* r = bits + row * static_cast<int32_t>(row_bytes);
    for (int32_t col = 0; col < g.width; ++col) {
      int32_t px = gx + col;
      if (px < area.left || px >= area.right) continue;
      // Bit 7 of a row's first byte is the leftmost column. Set bits paint `colour`, and clear
      // bits leave the pixel as it was.
      if (r[col / 8] & (0x80 >> (col % 8))) context.set_pixel(px, y, colour);
    }
  }
  return true;
}

}  // namespace

void draw_text_run(DrawContext& context, const Font& font, int32_t x, int32_t top, const Rect* clip,
                   std::string_view text, Colour colour) {
  StrikeReader strike(font);
  if (!strike.valid()) return;
  Point o = context.origin();
  Rect area = context.device_clip();
  // `clip` is shifted into buffer coordinates before being cut with the device clip and the
  // buffer.
  if (clip) area = area.intersect(clip->offset(o.x, o.y));
  area = area.intersect({0, 0, context.width(), context.height()});
  if (area.empty()) return;
  int32_t pen = x + o.x, line_top = top + o.y;
  for (char ch : text) {
    // The pen only moves right, so once it reaches the area's right edge no later glyph can show.
    if (pen >= area.right) break;
    uint8_t code = static_cast<uint8_t>(ch);
    // One glyph whose bitmap lies outside the block ends the rest of the run.
    if (!draw_glyph(context, font, strike, pen, line_top, area, code, colour)) break;
    pen += strike.glyph(code).advance;
  }
}

bool font_holds(const Font& font, uint8_t code) {
  StrikeReader strike(font);
  return strike.valid() && strike.holds(code);
}

int32_t code_advance(const Font& font, uint8_t code) {
  StrikeReader strike(font);
  return strike.valid() ? strike.glyph(code).advance : 0;
}

void draw_code(DrawContext& context, const Font& font, int32_t x, int32_t top, const Rect& area, uint8_t code,
               Colour colour) {
  StrikeReader strike(font);
  if (strike.valid()) draw_glyph(context, font, strike, x, top, area, code, colour);
}

int code_top(const Font& font, uint8_t code) {
  StrikeReader strike(font);
  return strike.valid() ? strike.glyph(code).top : 0;
}

int baseline(const Font& font) {
  StrikeReader strike(font);
  if (!strike.valid()) return 0;
  // With H's top at 3 and height 9, the baseline is 12 pixels below the line top.
  Glyph h = strike.glyph('H');
  return h.top + h.height;
}

size_t next_line_length(const Font& font, std::string_view text, int32_t width) {
  if (text.empty()) return 0;
  StrikeReader strike(font);
  size_t fits = 0;
  int32_t used = 0;
  // The first byte is always taken even when wider than `width`, so every line has at least one
  // byte and the box loop always advances. Example with advances of 7 and width 20: 7, 14, then 21
  // > 20 stops at 2 bytes.
  while (fits < text.size()) {
    int32_t advance = strike.valid() ? strike.glyph(static_cast<uint8_t>(text[fits])).advance : 0;
    if (fits > 0 && used + advance > width) break;
    used += advance;
    ++fits;
  }
  return line_length_within(text, fits);
}

size_t line_length_within(std::string_view text, size_t fits) {
  // A carriage return inside the fitting run ends the line and belongs to it; it takes no width
  // when drawn.
  for (size_t i = 0; i < fits; ++i)
    if (text[i] == '\r') return i + 1;
  if (fits == text.size()) return fits;
  // Searches back for the last space or "/" and breaks just after it: "ab cd" with 4 bytes fitting
  // gives 3 ("ab "). With none found, the line is cut mid-word at `fits`.
  for (size_t i = fits; i-- > 0;)
    if (text[i] == ' ' || text[i] == '/') return i + 1;
  return fits;
}

void draw_text_in_box(DrawContext& context, const Font& font, int alignment, const Rect& box,
                      std::string_view text, Colour colour) {
  int height = line_height(font);
  // A font with no line height would never move `top` forward, so nothing is drawn.
  if (height <= 0) return;
  Rect clip = context.clip();
  int32_t top = box.top;
  while (!text.empty()) {
    // Lines above the clip are still cut off the text so the following lines wrap correctly, but
    // they are not drawn.
    if (top >= clip.bottom) break;
    size_t n = next_line_length(font, text, box.width());
    std::string_view line = text.substr(0, n);
    text.remove_prefix(n);
    if (top + height > clip.top) {
      int32_t w = measure_text(font, line);
      // Centring halves the spare room with integer division: a box from 0 to 100 with w = 31 puts
      // x at 34.
      int32_t x = alignment == kAlignRight    ? box.right - w
                  : alignment == kAlignCentre ? (box.left + box.right - w) / 2
                                              : box.left;
      // Passing `box` as the clip cuts glyphs that overrun the box.
      draw_text_run(context, font, x, top, &box, line, colour);
    }
    top += height;
  }
}

void draw_text_in_box(DrawContext& context, unsigned font_number, const Rect& box, std::string_view text,
                      Colour colour) {
  // Font number 3 resolves through `font_for_number`'s default case, so it draws in the current
  // default font, right-aligned.
  draw_text_in_box(context, font_for_number(font_number), font_number == 3 ? kAlignRight : kAlignLeft, box, text,
                   colour);
}

FontObject make_font_object(const Font& font, int alignment) {
  if (alignment != kAlignLeft && alignment != kAlignRight && alignment != kAlignCentre) ThrowError(err::kInvalidValue);
  FontObject f;
  f.mark = FontObject::kValidMark;
  f.font = font;
  f.alignment = alignment;
  return f;
}

void draw_text_in_box(DrawContext& context, const FontObject& font, const Rect& box, std::string_view text,
                      Colour colour) {
  // A FontObject not made by `make_font_object` keeps its default mark of 0 and is refused here.
  if (font.mark != FontObject::kValidMark) ThrowError(err::kInvalidObject);
  draw_text_in_box(context, font.font, font.alignment, box, text, colour);
}

}  // namespace vh
