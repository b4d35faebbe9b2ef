// The text engine: each key's effect on the text, the selection and the
// clipboard, in tables of cases; lines, words and pixel positions.
#include "framework/controls/text_engine.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

using namespace text_option;

KeyEvent key(Key code, Modifiers modifiers = {}, uint16_t character = 0) {
  KeyEvent e;
  e.code = code;
  e.modifiers = modifiers;
  e.character = character;
  return e;
}
KeyEvent typed(uint16_t character) { return key(Key::kNone, {}, character); }
KeyEvent control(char letter) {
  return key(static_cast<Key>(letter - 32), Mod::kControl | Mod::kControlOrCommand, static_cast<uint16_t>(letter));
}

struct Case {
  const char* what;
  const char* text;
  size_t anchor, caret;
  uint8_t options;
  KeyEvent event;
  const char* after;
  size_t anchor_after, caret_after;
  bool changed;
  const char* clipboard_after = "";  // what the clipboard holds afterwards
};

class TextEngineKeys : public ::testing::TestWithParam<Case> {};

TEST_P(TextEngineKeys, Apply) {
  const Case& c = GetParam();
  TextEngine engine;
  engine.set_text(c.text);
  engine.set_options(c.options);
  engine.select(c.anchor, c.caret);
  std::string clipboard = "pasted";
  TextClipboard board{[&](std::string_view t) { clipboard = t; }, [&] { return std::optional<std::string>(clipboard); }};
  TextEngine::Result r = engine.key(c.event, font_for_number(2), board);
  EXPECT_EQ(engine.text(), c.after);
  EXPECT_EQ(engine.anchor(), c.anchor_after);
  EXPECT_EQ(engine.caret(), c.caret_after);
  EXPECT_EQ(r.changed, c.changed);
  if (*c.clipboard_after) {
    EXPECT_EQ(clipboard, c.clipboard_after);
  }
}

const Case kCases[] = {
    // Typing replaces the selection, in any Windows-1252 character.
    {"type", "ac", 1, 1, 0, typed('b'), "abc", 2, 2, true},
    {"type over selection", "abcd", 1, 3, 0, typed('X'), "aXd", 2, 2, true},
    {"type e acute", "caf", 3, 3, 0, typed(0xE9), "caf\xE9", 4, 4, true},
    {"type euro", "", 0, 0, 0, typed(0x80), "\x80", 1, 1, true},
    {"AltGr as Control-Alt types", "", 0, 0, 0, key(Key::kQ, Mod::kControl | Mod::kAlt, '@'), "@", 1, 1, true},
    {"control character ignored", "ab", 1, 1, 0, key(Key::kTab, {}, '\t'), "ab", 1, 1, false},
    {"plain Return inserts nothing", "ab", 1, 1, 0, key(Key::kReturn, {}, '\r'), "ab", 1, 1, false},
    {"read-only ignores typing", "ab", 1, 1, kReadOnly, typed('x'), "ab", 1, 1, false},
    // Deleting.
    {"backspace", "abc", 2, 2, 0, key(Key::kBackspace, {}, 8), "ac", 1, 1, true},
    {"backspace at start", "abc", 0, 0, 0, key(Key::kBackspace, {}, 8), "abc", 0, 0, false},
    {"backspace selection", "abcd", 3, 1, 0, key(Key::kBackspace, {}, 8), "ad", 1, 1, true},
    {"read-only backspace", "abc", 2, 2, kReadOnly, key(Key::kBackspace, {}, 8), "abc", 2, 2, false},
    {"forward delete", "abc", 1, 1, 0, key(Key::kForwardDelete, {}, 127), "ac", 1, 1, true},
    {"forward delete at end", "abc", 3, 3, 0, key(Key::kForwardDelete, {}, 127), "abc", 3, 3, false},
    {"keypad clear", "abc", 0, 2, 0, key(Key::kKeypadClear), "c", 0, 0, true},
    // Escape.
    {"escape clears", "abc", 1, 1, kEscapeClears, key(Key::kEscape, {}, 27), "", 0, 0, true},
    {"escape without option", "abc", 1, 1, 0, key(Key::kEscape, {}, 27), "abc", 1, 1, false},
    {"escape read-only", "abc", 1, 1, kEscapeClears | kReadOnly, key(Key::kEscape, {}, 27), "abc", 1, 1, false},
    // Clipboard, with carriage returns kept.
    {"copy", "a\rbc", 0, 3, 0, control('c'), "a\rbc", 0, 3, false, "a\rb"},
    {"copy read-only", "abc", 0, 2, kReadOnly, control('c'), "abc", 0, 2, false, "ab"},
    {"copy not selectable", "abc", 0, 2, kNotSelectable, control('c'), "abc", 0, 2, false, "pasted"},
    {"cut", "abcd", 1, 3, 0, control('x'), "ad", 1, 1, true, "bc"},
    {"cut read-only", "abcd", 1, 3, kReadOnly, control('x'), "abcd", 1, 3, false, "pasted"},
    {"paste", "ab", 1, 1, 0, control('v'), "apastedb", 7, 7, true},
    {"paste read-only", "ab", 1, 1, kReadOnly, control('v'), "ab", 1, 1, false},
    {"select all", "abc", 1, 1, kReadOnly, control('a'), "abc", 0, 3, false},
    {"select all, not selectable", "abc", 1, 1, kNotSelectable, control('a'), "abc", 1, 1, false},
    {"control-return inserts CR", "ab", 1, 1, 0, key(Key::kReturn, Mod::kControl | Mod::kControlOrCommand, '\r'),
     "a\rb", 2, 2, true},
    {"control alone never types", "ab", 2, 2, 0, key(Key::kQ, Mod::kControl | Mod::kControlOrCommand, 'q'), "ab", 2, 2,
     false},
    // Moving.
    {"left", "abc", 2, 2, 0, key(Key::kLeft), "abc", 1, 1, false},
    {"left collapses a selection", "abcd", 3, 1, 0, key(Key::kLeft), "abcd", 1, 1, false},
    {"right collapses to the end", "abcd", 3, 1, 0, key(Key::kRight), "abcd", 3, 3, false},
    {"shift-left extends", "abc", 2, 2, 0, key(Key::kLeft, Mod::kShift), "abc", 2, 1, false},
    {"alt-right: word end", "one two", 0, 0, 0, key(Key::kRight, Mod::kAlt), "one two", 3, 3, false},
    {"alt-right from a space", "one two", 3, 3, 0, key(Key::kRight, Mod::kAlt), "one two", 7, 7, false},
    {"alt-left: word start", "one two", 6, 6, 0, key(Key::kLeft, Mod::kAlt), "one two", 4, 4, false},
    {"alt-left over accents", "x \xC9t\xE9 y", 6, 6, 0, key(Key::kLeft, Mod::kAlt), "x \xC9t\xE9 y", 2, 2, false},
    {"control-right: line end", "ab\rcd", 0, 0, 0, key(Key::kRight, Mod::kControl), "ab\rcd", 2, 2, false},
    {"control-left: line start", "ab\rcd", 5, 5, 0, key(Key::kLeft, Mod::kControl), "ab\rcd", 3, 3, false},
    {"down: next line", "ab\rcd", 1, 1, 0, key(Key::kDown), "ab\rcd", 4, 4, false},
    {"down on the last line: end", "ab\rcd", 4, 4, 0, key(Key::kDown), "ab\rcd", 5, 5, false},
    {"up on the first line: start", "ab\rcd", 1, 1, 0, key(Key::kUp), "ab\rcd", 0, 0, false},
    {"control-down: text end", "ab\rcd", 0, 0, 0, key(Key::kDown, Mod::kControl), "ab\rcd", 5, 5, false},
    {"shift-end extends", "abc", 1, 1, 0, key(Key::kEnd, Mod::kShift), "abc", 1, 3, false},
    {"home", "abc", 2, 2, 0, key(Key::kHome), "abc", 0, 0, false},
    {"moving, not selectable", "abc", 0, 0, kNotSelectable, key(Key::kEnd), "abc", 0, 0, false},
    {"keypad enter selects all", "abc", 1, 1, 0, key(Key::kKeypadEnter, {}, '\r'), "abc", 0, 3, false},
};

std::string case_name(const ::testing::TestParamInfo<Case>& param_info) {
  std::string name;
  for (const char* p = param_info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Keys, TextEngineKeys, ::testing::ValuesIn(kCases), case_name);

TEST(TextEngine, UpAndDownKeepTheirColumnAcrossShortLines) {
  Font f = font_for_number(2);
  TextEngine e;
  e.set_text("abcdef\rx\rabcdef");
  e.select(5, 5);
  TextClipboard none;
  e.key(key(Key::kDown), f, none);
  EXPECT_EQ(e.caret(), 8u);  // the end of the short line
  e.key(key(Key::kDown), f, none);
  EXPECT_EQ(e.caret(), 9u + 5u);  // back in the starting column
}

TEST(TextEngine, LinesWordsAndPositions) {
  Font f = font_for_number(2);
  TextEngine e;
  e.set_text("one\rtwo three\r");
  ASSERT_EQ(e.line_count(), 3u);
  EXPECT_EQ(e.line_start(1), 4u);
  EXPECT_EQ(e.line_end(1), 13u);
  EXPECT_EQ(e.line_of(13), 1u);
  EXPECT_EQ(e.line_of(14), 2u);
  EXPECT_EQ(e.word_at(9), (std::pair<size_t, size_t>{8, 13}));
  EXPECT_EQ(e.word_at(13), (std::pair<size_t, size_t>{8, 13}));  // just past a word's end
  int32_t x = e.x_of(6, f);
  EXPECT_EQ(x, measure_text(f, "tw"));
  EXPECT_EQ(e.position_at(1, x, f), 6u);
  EXPECT_EQ(e.position_at(1, 10000, f), 13u);
  EXPECT_EQ(e.position_at(1, -5, f), 4u);
  EXPECT_TRUE(is_word_character(0xE9));
  EXPECT_FALSE(is_word_character(0xD7));  // the multiplication sign
  EXPECT_FALSE(is_word_character('-'));
}

TEST(TextEngine, NotSelectableIsAlwaysReadOnly) {
  TextEngine e;
  e.set_text("abc");
  e.set_options(kNotSelectable);
  EXPECT_FALSE(e.editable());
  EXPECT_FALSE(e.selectable());
  EXPECT_TRUE(e.options() & kReadOnly);
}

}  // namespace
}  // namespace vh
