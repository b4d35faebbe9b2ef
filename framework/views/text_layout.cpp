// Laying a line of text out: characters to glyphs, bidirectional order,
// shaping, and the cache of recent layouts.
#include "framework/views/text_layout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "framework/views/system_fonts.h"
#include "services/encoding.h"

namespace vh {
namespace {

constexpr uint8_t kMark = '?';
constexpr int kBuiltIn = -1;

// A character of the text and the font that draws it.
struct Unit {
  uint32_t cp = 0;
  size_t start = 0, end = 0;
  int font = kBuiltIn;
  uint8_t code = kMark;  // for the built-in font
  bool hidden = false;   // an invisible joiner or selector with nothing to join
};

// Control characters and the direction controls are drawn as the mark: as
// themselves they would vanish, cut the line or turn the text round.
bool drawn_as_mark(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || is_direction_control(cp); }

// Invisible characters that only act on their neighbours (joiners,
// variation selectors, the byte order mark).
bool default_ignorable(uint32_t cp) {
  return (cp >= 0x200B && cp <= 0x200D) || cp == 0x034F || cp == 0x2060 || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         cp == 0xFEFF || (cp >= 0xE0100 && cp <= 0xE01EF);
}

// Characters drawn one glyph each from the font's character map, without
// shaping: the alphabets, symbols and ideographs that neither join nor
// combine.
bool needs_no_shaping(uint32_t cp) {
  if (cp < 0x0300) return true;
  if (cp < 0x0590) return cp > 0x036F && (cp < 0x0483 || cp > 0x0489);
  if (cp >= 0x1E00 && cp <= 0x1FFF) return true;
  if (cp >= 0x2010 && cp <= 0x2027) return true;
  if (cp >= 0x2030 && cp <= 0x205F) return true;
  if (cp >= 0x2070 && cp <= 0x20CF) return true;
  if (cp >= 0x2100 && cp <= 0x2BFF) return true;
  if (cp >= 0x3000 && cp <= 0x9FFF) return (cp < 0x302A || cp > 0x302F) && cp != 0x3099 && cp != 0x309A;
  if (cp >= 0xAC00 && cp <= 0xD7A3) return true;
  if (cp >= 0xF900 && cp <= 0xFAFF) return true;
  if (cp >= 0xFF00 && cp <= 0xFFEF) return true;
  return cp >= 0x20000 && cp <= 0x3FFFF;
}

bool combining_mark(uint32_t cp) {
  if (needs_no_shaping(cp)) return false;
  hb_unicode_general_category_t c = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
  return c == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || c == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         c == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

void use_font(Unit& u, int font) {
  if (font != kNoSystemFont) {
    u.font = font;
    return;
  }
  u.font = kBuiltIn;
  u.cp = u.code = kMark;
}

// A character the built-in font lacks: a system font's, drawn with its base
// when it combines with one, else the mark.
void take_system_font(std::vector<Unit>& units, Unit& u) {
  if (default_ignorable(u.cp)) {
    if (!units.empty() && units.back().font != kBuiltIn) u.font = units.back().font;
    else u.hidden = true;
    return;
  }
  if (combining_mark(u.cp) && !units.empty() && !units.back().hidden) {
    Unit& base = units.back();
    if (base.font != kBuiltIn && system_font_has(base.font, u.cp)) {
      u.font = base.font;
      return;
    }
    int f = system_font_for(u.cp);
    if (f != kNoSystemFont && base.font == kBuiltIn && system_font_has(f, base.cp)) base.font = f;
    use_font(u, f);
    return;
  }
  use_font(u, system_font_for(u.cp));
}

std::vector<Unit> decode(const Font& font, std::string_view bytes, uint16_t encoding) {
  std::vector<Unit> units;
  units.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    Unit u;
    u.start = i;
    uint8_t byte = static_cast<uint8_t>(bytes[i]);
    if (encoding != 1) {
      ++i;
      u.cp = cp1252_to_unicode(byte);
      if (u.cp != 0 && !drawn_as_mark(u.cp)) u.code = byte;
    } else if (std::optional<uint32_t> cp = decode_utf8_char(bytes, i)) {
      u.cp = *cp;
      int code = unicode_to_cp1252(u.cp);
      if (!drawn_as_mark(u.cp)) u.code = code >= 0 ? static_cast<uint8_t>(code) : 0;
    } else {
      ++i;  // a malformed byte
    }
    u.end = i;
    if (u.code == kMark && u.cp != kMark) u.cp = kMark;
    if (u.code == 0 || !font_holds(font, u.code)) take_system_font(units, u);
    units.push_back(u);
  }
  return units;
}

// The embedding level of each character; all 0 in text without
// right-to-left characters. Names are read left to right as the rest of
// the window, so the paragraph is left-to-right.
std::vector<FriBidiLevel> levels_of(const std::vector<Unit>& units) {
  std::vector<FriBidiLevel> levels(units.size(), 0);
  bool right_to_left = false;
  for (const Unit& u : units) {
    if (u.cp < 0x0590) continue;
    FriBidiCharType t = fribidi_get_bidi_type(u.cp);
    if (FRIBIDI_IS_RTL(t) || t == FRIBIDI_TYPE_AN) right_to_left = true;
  }
  if (!right_to_left) return levels;
  std::vector<FriBidiChar> chars(units.size());
  for (size_t i = 0; i < units.size(); ++i) chars[i] = units[i].cp;
  const auto n = static_cast<FriBidiStrIndex>(chars.size());
  std::vector<FriBidiCharType> types(chars.size());
  std::vector<FriBidiBracketType> brackets(chars.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_LTR;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
    std::fill(levels.begin(), levels.end(), 0);
  return levels;
}

// Characters of one level drawn from one font.
struct Segment {
  size_t first = 0, last = 0;
  int level = 0;
  int font = kBuiltIn;
};

std::vector<Segment> segments_in_visual_order(const std::vector<Unit>& units, const std::vector<FriBidiLevel>& levels) {
  std::vector<Segment> segments;
  for (size_t i = 0; i < units.size(); ++i) {
    if (!segments.empty() && segments.back().level == levels[i] && segments.back().font == units[i].font) {
      segments.back().last = i + 1;
      continue;
    }
    segments.push_back({i, i + 1, levels[i], units[i].font});
  }
  // From the highest level down to the lowest odd one, every run of
  // segments at that level or above turns round.
  int highest = 0, lowest_odd = 255;
  for (const Segment& s : segments) {
    highest = std::max(highest, s.level);
    if (s.level % 2) lowest_odd = std::min(lowest_odd, s.level);
  }
  for (int level = highest; level >= lowest_odd; --level)
    for (size_t i = 0; i < segments.size();) {
      if (segments[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < segments.size() && segments[j].level >= level) ++j;
      std::reverse(segments.begin() + static_cast<ptrdiff_t>(i), segments.begin() + static_cast<ptrdiff_t>(j));
      i = j;
    }
  return segments;
}

// The pixel size of system glyphs beside a built-in font: the size at
// which a capital letter of a system font (about 0.72 of its size) is as
// tall as the built-in "H", so that letters of both stand alike.
int system_size(const Font& font) {
  const int cap = baseline(font) - code_top(font, 'H');
  return cap > 0 ? (cap * 100 + 36) / 72 : font.size;
}

int32_t round_26_6(int64_t v) { return static_cast<int32_t>((v + 32) >> 6); }

class Builder {
 public:
  Builder(const Font& font, const std::vector<Unit>& units, TextLayout& out)
      : font_(font), size_(system_size(font)), units_(units), out_(out) {
    out_.characters.resize(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
      out_.characters[i].start = units[i].start;
      out_.characters[i].end = units[i].end;
    }
  }

  void add(const Segment& s) {
    const bool rtl = s.level % 2;
    for (size_t i = s.first; i < s.last; ++i) out_.characters[i].right_to_left = rtl;
    if (s.font != kBuiltIn) {
      bool simple = true;
      for (size_t i = s.first; i < s.last && simple; ++i) simple = needs_no_shaping(units_[i].cp);
      if (!simple && shape(s)) return;
    }
    for (size_t k = s.first; k < s.last; ++k) one(rtl ? s.last - 1 - (k - s.first) : k, s, rtl);
  }

  int32_t pen() const { return pen_; }

 private:
  // One glyph for one character, mirrored in right-to-left text when it
  // has a mirror image (brackets).
  void one(size_t i, const Segment& s, bool rtl) {
    const Unit& u = units_[i];
    LaidCharacter& c = out_.characters[i];
    c.left = c.right = pen_;
    if (u.hidden) return;
    uint32_t cp = u.cp;
    FriBidiChar mirror = 0;
    if (rtl && fribidi_get_mirror_char(cp, &mirror)) cp = mirror;
    if (s.font == kBuiltIn) {
      uint8_t code = u.code;
      int mirrored = cp == u.cp ? -1 : unicode_to_cp1252(cp);
      if (mirrored > 0 && font_holds(font_, static_cast<uint8_t>(mirrored))) code = static_cast<uint8_t>(mirrored);
      out_.glyphs.push_back({pen_, 0, kBuiltIn, code});
      pen_ += code_advance(font_, code);
    } else {
      uint32_t g = system_glyph_index(s.font, cp);
      if (g == 0) g = system_glyph_index(s.font, u.cp);
      out_.glyphs.push_back({pen_, 0, s.font, g});
      pen_ += system_glyph_advance(s.font, size_, g);
    }
    c.right = pen_;
  }

  bool shape(const Segment& s) {
    hb_font_t* hb = system_shaping_font(s.font, size_);
    if (!hb) return false;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
    for (size_t i = s.first; i < s.last; ++i)
      hb_buffer_add(buffer, units_[i].cp, static_cast<unsigned>(i - s.first));
    hb_buffer_set_direction(buffer, s.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(hb, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    const size_t n = s.last - s.first;
    std::vector<int64_t> left(n, INT64_MAX), right(n, INT64_MIN);
    int64_t pen = int64_t{pen_} * 64;
    for (unsigned g = 0; g < count; ++g) {
      out_.glyphs.push_back({round_26_6(pen + pos[g].x_offset), round_26_6(pos[g].y_offset), s.font, info[g].codepoint});
      size_t k = std::min<size_t>(info[g].cluster, n - 1);
      left[k] = std::min(left[k], pen);
      right[k] = std::max(right[k], pen + pos[g].x_advance);
      pen += pos[g].x_advance;
    }
    hb_buffer_destroy(buffer);
    // A character shaped into its cluster's glyphs shares their place.
    for (size_t k = 0; k < n; ++k) {
      if (left[k] == INT64_MAX && k > 0) left[k] = left[k - 1], right[k] = right[k - 1];
      if (left[k] == INT64_MAX) left[k] = right[k] = int64_t{pen_} * 64;
      LaidCharacter& c = out_.characters[s.first + k];
      c.left = round_26_6(std::min(left[k], right[k]));
      c.right = round_26_6(std::max(left[k], right[k]));
    }
    pen_ = round_26_6(pen);
    return true;
  }

  const Font& font_;
  int size_;
  const std::vector<Unit>& units_;
  TextLayout& out_;
  int32_t pen_ = 0;
};

TextLayout lay_out(const Font& font, std::string_view bytes, uint16_t encoding) {
  TextLayout out;
  std::vector<Unit> units = decode(font, bytes, encoding);
  std::vector<FriBidiLevel> levels = levels_of(units);
  Builder builder(font, units, out);
  for (const Segment& s : segments_in_visual_order(units, levels)) builder.add(s);
  out.width = builder.pen();
  return out;
}

// Blends a glyph's coverage over the buffer in the text colour.
void blend(DrawContext& context, int32_t x, int32_t y, uint8_t coverage, Colour colour) {
  if (coverage == 0) return;
  if (coverage == 255) {
    context.set_pixel(x, y, colour);
    return;
  }
  Colour under = context.pixel(x, y);
  Colour out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t b = (under >> shift) & 0xFF, f = (colour >> shift) & 0xFF;
    out |= ((b * (255u - coverage) + f * coverage + 127) / 255) << shift;
  }
  context.set_pixel(x, y, out);
}

}  // namespace

const TextLayout& layout_text(const Font& font, std::string_view bytes, uint16_t encoding) {
  static std::unordered_map<std::string, TextLayout> recent;
  std::string key(reinterpret_cast<const char*>(&font.block), sizeof font.block);
  key.append(reinterpret_cast<const char*>(&font.strike), sizeof font.strike);
  key += static_cast<char>(encoding == 1);
  key.append(bytes);
  auto it = recent.find(key);
  if (it != recent.end()) return it->second;
  if (recent.size() >= 4096) recent.clear();
  return recent.emplace(std::move(key), lay_out(font, bytes, encoding)).first->second;
}

void draw_layout(DrawContext& context, const Font& font, const TextLayout& layout, int32_t x, int32_t top,
                 const Rect* clip, Colour colour) {
  Point o = context.origin();
  Rect area = context.device_clip();
  if (clip) area = area.intersect(clip->offset(o.x, o.y));
  area = area.intersect({0, 0, context.width(), context.height()});
  if (area.empty()) return;
  const int32_t pen = x + o.x, line_top = top + o.y, base = line_top + baseline(font);
  const int size = system_size(font);
  for (const PlacedGlyph& g : layout.glyphs) {
    if (pen + g.x >= area.right + font.size) continue;
    if (g.font == kBuiltIn) {
      draw_code(context, font, pen + g.x, line_top, area, static_cast<uint8_t>(g.glyph), colour);
      continue;
    }
    const SystemGlyph* s = system_glyph(g.font, size, g.glyph);
    if (!s) continue;
    const int32_t gx = pen + g.x + s->left, gy = base - s->top - g.y_offset;
    for (int32_t row = 0; row < s->height; ++row) {
      const int32_t y = gy + row;
      if (y < area.top || y >= area.bottom) continue;
      for (int32_t col = 0; col < s->width; ++col) {
        const int32_t px = gx + col;
        if (px < area.left || px >= area.right) continue;
        blend(context, px, y, s->coverage[static_cast<size_t>(row * s->width + col)], colour);
      }
    }
  }
}

}  // namespace vh
