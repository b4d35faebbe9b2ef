// Names in every script: characters the built-in fonts lack are drawn from
// the system's fonts, right-to-left text in its order, measured as drawn,
// one "?" only for a malformed byte or a character no font has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "framework/views/name_text.h"
#include "framework/views/short_text.h"
#include "framework/views/system_fonts.h"
#include "framework/views/text_layout.h"
#include "services/appearance.h"
#include "services/encoding.h"

namespace vh {
namespace {

constexpr Colour kWhite = 0xFFFFFF, kInk = 0x000000;
constexpr int32_t kLeft = 10, kTop = 4;

struct Picture {
  std::unique_ptr<DrawContext> c = std::make_unique<DrawContext>(400, 30);
  Picture() {
    c->set_colour(kWhite);
    c->fill_rect({0, 0, 400, 30});
  }
  bool operator==(const Picture& o) const {
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 400; ++x)
        if (c->pixel(x, y) != o.c->pixel(x, y)) return false;
    return true;
  }
  // The columns that hold ink, first and past the last.
  std::pair<int32_t, int32_t> inked_columns() const {
    int32_t first = 400, last = -1;
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 400; ++x)
        if (c->pixel(x, y) != kWhite) first = std::min(first, x), last = std::max(last, x);
    return {first, last + 1};
  }
};

Picture drawn_name(const Font& f, std::string_view bytes, uint16_t encoding) {
  Picture p;
  draw_name(*p.c, f, kLeft, kTop, nullptr, bytes, encoding, kInk);
  return p;
}

Picture drawn_text(const Font& f, std::string_view cp1252) {
  Picture p;
  draw_text_run(*p.c, f, kLeft, kTop, nullptr, cp1252, kInk);
  return p;
}

size_t marks_in(const TextLayout& layout) {
  size_t n = 0;
  for (const PlacedGlyph& g : layout.glyphs) n += g.font < 0 && g.glyph == '?';
  return n;
}

struct TextLayoutTest : ::testing::Test {
  void SetUp() override { apply_appearance({}); }
  Font font = font_for_number(2);
};

struct Script {
  const char* what;
  std::string name;
  size_t distinct_letters;
};

const Script kScripts[] = {
    {"Cyrillic", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9", 6},                  // Русский
    {"Greek", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC", 7},              // Ελληνικά
    {"Polish", "\xC5\x81\xC3\xB3\x64\xC5\xBA", 4},                                                    // Łódź
    {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D", 6},  // 日本語の名前
    {"Arabic", "\xD9\x85\xD9\x84\xD9\x81 \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A", 6},                     // ملف عربي
    {"Hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt", 7},                                            // שלום.txt
};

TEST_F(TextLayoutTest, EveryScriptIsDrawnAsItselfAndMeasuredAsDrawn) {
  for (const Script& s : kScripts) {
    SCOPED_TRACE(s.what);
    const TextLayout& layout = layout_text(font, s.name, kNameRawBytes);
    EXPECT_EQ(marks_in(layout), 0u);
    std::set<std::pair<int, uint32_t>> shapes;
    for (const PlacedGlyph& g : layout.glyphs) shapes.insert({g.font, g.glyph});
    EXPECT_GE(shapes.size(), s.distinct_letters);
    // Not the row of marks it used to be.
    const std::string marks = name_for_drawing(s.name, kNameRawBytes);
    Picture p = drawn_name(font, s.name, kNameRawBytes);
    EXPECT_FALSE(p == drawn_text(font, marks));
    // The width is where the ink ends.
    const int32_t width = measure_name(font, s.name, kNameRawBytes);
    EXPECT_GT(width, 0);
    auto [first, past] = p.inked_columns();
    EXPECT_GE(first, kLeft - 1);
    EXPECT_LE(past, kLeft + width + 1);
    EXPECT_GE(past, kLeft + width - 4);
    std::vector<int32_t> offsets = character_offsets(font, s.name, kNameRawBytes);
    EXPECT_EQ(offsets.size(), character_starts(s.name, kNameRawBytes).size());
  }
}

TEST_F(TextLayoutTest, LeftToRightTextIsMeasuredCharacterByCharacter) {
  const std::string name = "Caf\xC3\xA9 \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xE6\x9D\xB1\xE4\xBA\xAC";
  std::vector<size_t> starts = character_starts(name, kNameRawBytes);
  std::vector<int32_t> offsets = character_offsets(font, name, kNameRawBytes);
  ASSERT_EQ(starts.size(), 15u);  // 14 characters
  ASSERT_EQ(offsets.size(), starts.size());
  EXPECT_EQ(offsets.front(), 0);
  EXPECT_EQ(offsets.back(), measure_name(font, name, kNameRawBytes));
  for (size_t k = 1; k < offsets.size(); ++k) {
    EXPECT_LE(offsets[k - 1], offsets[k]) << k;
    // Each prefix is as wide as drawn alone.
    EXPECT_EQ(offsets[k], measure_name(font, name.substr(0, starts[k]), kNameRawBytes)) << k;
  }
  // Windows-1252 text is one character a byte.
  EXPECT_EQ(character_offsets(font, "ab", kNameCp1252), (std::vector<int32_t>{0, measure_text(font, "a"), measure_text(font, "ab")}));
}

TEST_F(TextLayoutTest, RightToLeftRunsAreDrawnRightToLeft) {
  struct Case {
    std::string name;
    size_t first, second;  // two characters in the text's order
  } cases[] = {
      {"abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 4, 5},          // abc שלום
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt", 0, 1},          // שלום.txt
      {"x \xD9\x85\xD9\x84\xD9\x81 y", 2, 3},                  // x ملف y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextLayout& layout = layout_text(font, c.name, kNameRawBytes);
    ASSERT_GT(layout.characters.size(), c.second);
    EXPECT_TRUE(layout.characters[c.first].right_to_left);
    EXPECT_GT(layout.characters[c.first].left, layout.characters[c.second].left);
  }
  // The left-to-right parts keep their places round it.
  const TextLayout& mixed = layout_text(font, "abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", kNameRawBytes);
  EXPECT_LT(mixed.characters[0].left, mixed.characters[1].left);
  for (size_t k = 4; k < 8; ++k) EXPECT_GE(mixed.characters[k].left, mixed.characters[3].right);
  // ".txt" after a Hebrew name stays on its right.
  const TextLayout& file = layout_text(font, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt", kNameRawBytes);
  EXPECT_GT(file.characters[5].left, file.characters[0].left);
}

TEST_F(TextLayoutTest, ArabicLettersAreJoined) {
  const std::string name = "\xD9\x85\xD9\x84\xD9\x81";  // ملف: each letter takes its joined form
  const TextLayout& layout = layout_text(font, name, kNameRawBytes);
  ASSERT_EQ(layout.glyphs.size(), 3u);
  int font_number = layout.glyphs[0].font;
  ASSERT_GE(font_number, 0);
  std::set<uint32_t> isolated;
  for (uint32_t cp : {0x0645u, 0x0644u, 0x0641u}) isolated.insert(system_glyph_index(font_number, cp));
  size_t joined = 0;
  for (const PlacedGlyph& g : layout.glyphs) joined += !isolated.contains(g.glyph);
  EXPECT_EQ(joined, 3u);
}

TEST_F(TextLayoutTest, MalformedBytesAndCharactersNoFontHasAreTheMark) {
  const std::string mark_picture_of[] = {
      "\xFF",              // a malformed byte
      "\xF4\x8F\xBF\xBD",  // U+10FFFD, in no font
      "\x01",              // a control character
      "\xE2\x80\xAE",      // a direction control
  };
  const Picture mark = drawn_text(font, "?");
  for (const std::string& bytes : mark_picture_of) {
    SCOPED_TRACE(bytes);
    const TextLayout& layout = layout_text(font, bytes, kNameRawBytes);
    ASSERT_EQ(layout.glyphs.size(), 1u);
    EXPECT_EQ(marks_in(layout), 1u);
    EXPECT_EQ(measure_name(font, bytes, kNameRawBytes), measure_text(font, "?"));
    EXPECT_TRUE(drawn_name(font, bytes, kNameRawBytes) == mark);
  }
  EXPECT_EQ(system_font_for(0x10FFFD), kNoSystemFont);
  // Beside other characters, still one mark each.
  EXPECT_EQ(marks_in(layout_text(font, "\xD0\xAF\xFF\xD0\xAF", kNameRawBytes)), 1u);
}

TEST_F(TextLayoutTest, ShorteningCutsBetweenCharacters) {
  std::string path;
  for (int level = 0; level < 12; ++level)
    path += "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 \xE6\x96\x87\xE6\x9B\xB8 \xCE\xA6\xCE\xAC\xCE\xBA/";  // Папка 文書 Φάκ/
  const std::string name = "\xE5\x86\x99\xE7\x9C\x9F \xD1\x84\xD0\xBE\xD1\x82\xD0\xBE.jpg";                // 写真 фото.jpg
  path += name;
  const std::string ellipsis = "\xE2\x80\xA6";
  for (int32_t room = 30; room <= 400; room += 7) {
    SCOPED_TRACE(room);
    ShownName s = shorten_name_middle(font, path, kNameRawBytes, room, name.size());
    if (s.encoding == kNameCp1252) s = {cp1252_to_utf8(s.bytes), kNameRawBytes};  // the ellipsis alone
    EXPECT_EQ(valid_utf8(s.bytes), s.bytes);  // no character cut in two
    EXPECT_LE(measure_name(font, s.bytes, s.encoding), room);
    size_t cut = s.bytes.find(ellipsis);
    if (cut == std::string::npos) {  // the name alone fits
      EXPECT_EQ(s.bytes, name);
      continue;
    }
    EXPECT_EQ(s.bytes.find(ellipsis, cut + 1), std::string::npos);
    // The name whole after the path's start; a name too wide for the room
    // shortened itself, nothing before it.
    const bool name_fits = measure_name(font, ellipsis + name, kNameRawBytes) <= room;
    const std::string& whole = name_fits ? path : name;
    EXPECT_EQ(whole.substr(0, cut), s.bytes.substr(0, cut));
    EXPECT_TRUE(whole.ends_with(s.bytes.substr(cut + ellipsis.size())));
    if (name_fits) {
      EXPECT_TRUE(s.bytes.ends_with(name));
    }
  }
  // A name of Windows-1252 characters is shown in Windows-1252.
  ShownName latin = shorten_name_middle(font, "Caf\xC3\xA9", kNameRawBytes, 400);
  EXPECT_EQ(latin.bytes, "Caf\xE9");
  EXPECT_EQ(latin.encoding, kNameCp1252);
}

// Run with no fonts installed (ctest sets FONTCONFIG_FILE to an empty
// configuration and VH_NO_SYSTEM_FONTS): every character the built-in
// fonts lack is the mark, and nothing fails.
TEST_F(TextLayoutTest, WithoutSystemFontsCharactersAreTheMark) {
  if (!std::getenv("VH_NO_SYSTEM_FONTS")) GTEST_SKIP() << "runs with no system fonts only";
  for (const Script& s : kScripts) {
    SCOPED_TRACE(s.what);
    const std::string marks = name_for_drawing(s.name, kNameRawBytes);
    EXPECT_EQ(measure_name(font, s.name, kNameRawBytes), measure_text(font, marks));
    EXPECT_TRUE(drawn_name(font, s.name, kNameRawBytes) == drawn_text(font, marks));
  }
}

}  // namespace
}  // namespace vh
