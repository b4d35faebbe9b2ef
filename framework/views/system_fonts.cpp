// The system's fonts through fontconfig and FreeType, opened lazily and
// kept with every glyph they rendered.
#include "framework/views/system_fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace vh {
namespace {

// Outlines only, lightly hinted (vertically), so that glyphs keep their
// shapes and sit on whole pixels where the eye notices.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

// A font at one pixel size, with what it has rendered.
struct SizedFace {
  // The face stays null when opening or sizing failed, and that entry is kept so the failure is
  // not retried.
  FT_Face face = nullptr;
  hb_font_t* shaping = nullptr;
  // Advances are keyed by glyph index, in whole pixels.
  std::unordered_map<uint32_t, int32_t> advances;
  std::unordered_map<uint32_t, std::unique_ptr<SystemGlyph>> glyphs;
};

// Path and index come from fontconfig; the charset is the registry's own copy, freed in the
// destructor.
struct FontFile {
  std::string path;
  int index = 0;
  FcCharSet* charset = nullptr;
  FT_Face face = nullptr;  // unsized, for character lookups
  // Set on the first open attempt, so an unopenable file is tried only once.
  bool tried = false;
  // Glyph indexes are cached by code point, 0 included.
  std::unordered_map<uint32_t, uint32_t> glyph_of;
};

class Registry {
 public:
  Registry() {
    // Without FreeType, files_ stays empty, so file() gives null and every lookup answers "none".
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return;
    }
    list_fonts();
  }
  ~Registry() {
    // The sized faces and their shaping fonts go first and the library last, since every face
    // belongs to it.
    for (auto& [key, sized] : sized_) {
      if (sized.shaping) hb_font_destroy(sized.shaping);
      if (sized.face) FT_Done_Face(sized.face);
    }
    for (FontFile& f : files_) {
      if (f.face) FT_Done_Face(f.face);
      if (f.charset) FcCharSetDestroy(f.charset);
    }
    if (library_) FT_Done_FreeType(library_);
  }
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Answers are memoized per code point, kNoSystemFont included, so the fonts are scanned once per
  // character.
  int font_for(uint32_t cp) {
    auto known = font_of_.find(cp);
    if (known != font_of_.end()) return known->second;
    int found = kNoSystemFont;
    for (size_t i = 0; i < files_.size() && found == kNoSystemFont; ++i)
      if (has(static_cast<int>(i), cp)) found = static_cast<int>(i);
    font_of_.emplace(cp, found);
    return found;
  }

  bool has(int font, uint32_t cp) {
    FontFile* f = file(font);
    // The cheap charset test runs first; only then does glyph_index open the face, and a zero
    // glyph counts as absent.
    return f && FcCharSetHasChar(f->charset, cp) && glyph_index(font, cp) != 0;
  }

  uint32_t glyph_index(int font, uint32_t cp) {
    FontFile* f = file(font);
    if (!f || !open(*f)) return 0;
    auto it = f->glyph_of.find(cp);
    if (it != f->glyph_of.end()) return it->second;
    uint32_t g = FT_Get_Char_Index(f->face, cp);
    f->glyph_of.emplace(cp, g);
    return g;
  }

  SizedFace* sized(int font, int pixel_size) {
    FontFile* f = file(font);
    // A font outside the list or a pixel size of zero or less gives null without touching the
    // cache.
    if (!f || pixel_size <= 0) return nullptr;
    auto key = std::make_pair(font, pixel_size);
    auto it = sized_.find(key);
    if (it == sized_.end()) {
      SizedFace s;
      if (FT_New_Face(library_, f->path.c_str(), f->index, &s.face) != 0) s.face = nullptr;
      else if (FT_Set_Pixel_Sizes(s.face, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
        FT_Done_Face(s.face);
        s.face = nullptr;
      } else {
        // The shaping font uses the same load flags as advance() and render(), so shaped and
        // unshaped glyphs have matching metrics.
        s.shaping = hb_ft_font_create_referenced(s.face);
        hb_ft_font_set_load_flags(s.shaping, kLoadFlags);
      }
      it = sized_.emplace(key, std::move(s)).first;
    }
    return it->second.face ? &it->second : nullptr;
  }

  int32_t advance(int font, int pixel_size, uint32_t glyph) {
    SizedFace* s = sized(font, pixel_size);
    if (!s) return 0;
    auto it = s->advances.find(glyph);
    if (it != s->advances.end()) return it->second;
    int32_t a = 0;
    // The advance is in 26.6 fixed point and rounded to the nearest pixel: 736 (11.5 px) gives
    // (736 + 32) >> 6 = 12. A glyph that fails to load caches 0.
    if (FT_Load_Glyph(s->face, glyph, kLoadFlags) == 0) a = static_cast<int32_t>((s->face->glyph->advance.x + 32) >> 6);
    s->advances.emplace(glyph, a);
    return a;
  }

  const SystemGlyph* rendered(int font, int pixel_size, uint32_t glyph) {
    SizedFace* s = sized(font, pixel_size);
    if (!s) return nullptr;
    auto it = s->glyphs.find(glyph);
    // The rendered glyph is cached even when empty, and is held by unique_ptr so returned pointers
    // stay put while the map grows.
    if (it == s->glyphs.end()) it = s->glyphs.emplace(glyph, render(s->face, glyph)).first;
    return it->second.get();
  }

 private:
  // The installed fonts in order of preference for sans-serif text, each
  // kept only when it adds characters to those before it.
  void list_fonts() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern) {
      FcConfigSubstitute(config, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
      for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* path = nullptr;
        FcCharSet* charset = nullptr;
        int index = 0;
        // Fonts without a file path or a character set are skipped.
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch) continue;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
        // The face index stays 0 when the pattern has none.
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        FontFile f;
        f.path = reinterpret_cast<const char*>(path);
        f.index = index;
        // The charset belongs to the font set destroyed below, so it is copied.
        f.charset = FcCharSetCopy(charset);
        files_.push_back(std::move(f));
      }
      if (set) FcFontSetDestroy(set);
      FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
  }

  FontFile* file(int font) {
    // kNoSystemFont (-1) and indexes past the list give null.
    if (font < 0 || static_cast<size_t>(font) >= files_.size()) return nullptr;
    return &files_[static_cast<size_t>(font)];
  }

  // Opens a font once; a font that cannot be opened, or has no outlines
  // to scale, has no characters.
  bool open(FontFile& f) {
    if (!f.tried) {
      f.tried = true;
      if (FT_New_Face(library_, f.path.c_str(), f.index, &f.face) != 0) f.face = nullptr;
      else if (!FT_IS_SCALABLE(f.face)) {
        FT_Done_Face(f.face);
        f.face = nullptr;
      }
    }
    return f.face != nullptr;
  }

  static std::unique_ptr<SystemGlyph> render(FT_Face face, uint32_t glyph) {
    auto out = std::make_unique<SystemGlyph>();
    // Each failure returns an empty glyph (zero width) rather than null, so the caller draws
    // nothing and the failure is cached.
    if (FT_Load_Glyph(face, glyph, kLoadFlags) != 0) return out;
    FT_GlyphSlot slot = face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
    const FT_Bitmap& b = slot->bitmap;
    // Only grey and one-bit bitmaps are read; any other pixel mode leaves the glyph empty.
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY && b.pixel_mode != FT_PIXEL_MODE_MONO) return out;
    out->width = static_cast<int32_t>(b.width);
    out->height = static_cast<int32_t>(b.rows);
    out->left = slot->bitmap_left;
    out->top = slot->bitmap_top;
    out->coverage.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
    for (int32_t y = 0; y < out->height; ++y) {
      // Rows are pitch bytes apart, which may exceed the width.
      const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
      for (int32_t x = 0; x < out->width; ++x) {
        // One-bit bitmaps are read most significant bit first: x = 10 reads byte 1 with mask 0x80
        // >> 2 = 0x20, giving full or no coverage.
        uint8_t v = b.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x] : ((row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0);
        out->coverage[static_cast<size_t>(y * out->width + x)] = v;
      }
    }
    return out;
  }

  FT_Library library_ = nullptr;
  std::vector<FontFile> files_;
  std::unordered_map<uint32_t, int> font_of_;
  // Sized faces are keyed by (font index, pixel size).
  std::map<std::pair<int, int>, SizedFace> sized_;
};

Registry& registry() {
  // The registry is built on the first call and lives until the program ends, along with every
  // face and glyph it hands out.
  static Registry r;
  return r;
}

}  // namespace

int system_font_for(uint32_t code_point) { return registry().font_for(code_point); }
bool system_font_has(int font, uint32_t code_point) { return registry().has(font, code_point); }
uint32_t system_glyph_index(int font, uint32_t code_point) { return registry().glyph_index(font, code_point); }
int32_t system_glyph_advance(int font, int pixel_size, uint32_t glyph) {
  return registry().advance(font, pixel_size, glyph);
}
hb_font_t* system_shaping_font(int font, int pixel_size) {
  // The shaping font is owned by the registry, so callers must not destroy it.
  SizedFace* s = registry().sized(font, pixel_size);
  return s ? s->shaping : nullptr;
}
const SystemGlyph* system_glyph(int font, int pixel_size, uint32_t glyph) {
  return registry().rendered(font, pixel_size, glyph);
}

}  // namespace vh
