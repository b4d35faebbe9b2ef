// The text engine: each key's effect on the text, the selection and the
// clipboard, in tables of cases; lines, words and pixel positions.
#include "framework/controls/text_engine.h"

#include <gtest/gtest.h>

#include "services/encoding.h"

namespace vh {
namespace {

using namespace text_option;

// Fills only the code, modifiers and character; every other field keeps KeyEvent's default.
KeyEvent key(Key code, Modifiers modifiers = {}, uint16_t character = 0) {
  KeyEvent e;
  e.code = code;
  e.modifiers = modifiers;
  e.character = character;
  return e;
}
// A plain typed character: no key code and no modifiers, so only the character tells the engine
// what to insert.
KeyEvent typed(uint16_t character) { return key(Key::kNone, {}, character); }
// Subtracting 32 turns a lower-case letter into its upper-case ASCII code, 'c' (99) into 67, used
// as the Key. Both Control flags are set and the character stays lower case.
KeyEvent control(char letter) {
  return key(static_cast<Key>(letter - 32), Mod::kControl | Mod::kControlOrCommand, static_cast<uint16_t>(letter));
}

// One row of the key table: text and selection before, options, the event, and the text, selection
// and changed flag expected after. The anchor may lie past the caret, as in "backspace selection"
// (3, 1), for a selection made backwards.
struct Case {
  const char* what;
  const char* text;
  size_t anchor, caret;
  uint8_t options;
  KeyEvent event;
  const char* after;
  size_t anchor_after, caret_after;
  bool changed;
  // An empty string skips the clipboard check.
  const char* clipboard_after = "";  // what the clipboard holds afterwards
};

class TextEngineKeys : public ::testing::TestWithParam<Case> {};

// The text is set before select, since anchor and caret are offsets into it. The clipboard starts
// as "pasted", so a paste inserts those six letters and a row whose clipboard must stay untouched
// expects "pasted".
TEST_P(TextEngineKeys, Apply) {
  const Case& c = GetParam();
  TextEngine engine;
  engine.set_text(c.text);
  engine.set_options(c.options);
  engine.select(c.anchor, c.caret);
  std::string clipboard = "pasted";
  // The setter stores what copy or cut hands over; the getter always offers the current contents.
  TextClipboard board{[&](std::string_view t) { clipboard = t; }, [&] { return std::optional<std::string>(clipboard); }};
  // Only moves that measure pixels need the font; every row uses font number 2.
  TextEngine::Result r = engine.key(c.event, font_for_number(2), board);
  EXPECT_EQ(engine.text(), c.after);
  EXPECT_EQ(engine.anchor(), c.anchor_after);
  EXPECT_EQ(engine.caret(), c.caret_after);
  EXPECT_EQ(r.changed, c.changed);
  if (*c.clipboard_after) {
    EXPECT_EQ(clipboard, c.clipboard_after);
  }
}

// Worked row: "type over selection" starts with "abcd" and 1 to 3 selected; typing X replaces both
// letters, giving "aXd" with the caret collapsed at 2 and changed true. Moves, copies and
// select-all leave the text alone and expect changed false.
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

// Turns every character that is not a letter or digit into an underscore so a row's description
// becomes a name gtest accepts; "alt-right: word end" becomes "alt_right__word_end".
std::string case_name(const ::testing::TestParamInfo<Case>& param_info) {
  std::string name;
  for (const char* p = param_info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// One test per row of kCases, named by case_name.
INSTANTIATE_TEST_SUITE_P(Keys, TextEngineKeys, ::testing::ValuesIn(kCases), case_name);

// Lines start at 0, 7 and 9. From offset 5 (column 5) Down lands at 8, the end of the
// one-character line; the second Down returns to column 5 of the third line, 9 + 5 = 14, not
// column 1.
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
  // 0xE9 is a Windows-1252 letter and counts as a word character; 0xD7 and the hyphen do not.
  EXPECT_TRUE(is_word_character(0xE9));
  EXPECT_FALSE(is_word_character(0xD7));  // the multiplication sign
  EXPECT_FALSE(is_word_character('-'));
}

// Setting kNotSelectable alone also switches on kReadOnly in the reported options.
TEST(TextEngine, NotSelectableIsAlwaysReadOnly) {
  TextEngine e;
  e.set_text("abc");
  e.set_options(kNotSelectable);
  EXPECT_FALSE(e.editable());
  EXPECT_FALSE(e.selectable());
  EXPECT_TRUE(e.options() & kReadOnly);
}

// [SECTION] Every script

// Types a UTF-8 text one character at a time, as the window layer hands
// characters over (the code point; Windows-1252's byte when it has one).
void type_utf8(TextEngine& e, std::string_view utf8) {
  // decode_utf8_char must move i past the character it reads or the loop never ends; its result is
  // used unchecked, so the input must be well-formed UTF-8.
  TextClipboard none;
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t cp = *decode_utf8_char(utf8, i);
    KeyEvent k;
    k.typed = cp;
    // typed always holds the code point; character gets the Windows-1252 byte, or 0 when
    // unicode_to_cp1252 gives no positive result.
    int byte = unicode_to_cp1252(cp);
    k.character = byte > 0 ? static_cast<uint16_t>(byte) : 0;
    e.key(k, font_for_number(2), none);
  }
}

// In these cases encoding 0 goes with single Windows-1252 bytes and encoding 1 with UTF-8 bytes.
struct TypingCase {
  const char* what;
  const char* start;
  uint16_t start_encoding;
  const char* typed;  // UTF-8
  const char* after;
  uint16_t encoding_after;
};

// Typing a character Windows-1252 lacks turns the whole text into encoding 1 and converts what is
// already there, so "caf\xE9" becomes "caf\xC3\xA9" ahead of the new one. Text in encoding 1 whose
// characters all fit Windows-1252 drops back to 0 on the next keystroke, as in the row typing "!".
// The two control code points in the last row insert nothing and keep the encoding.
TEST(TextEngineScripts, TypedTextKeepsItsEncoding) {
  const TypingCase cases[] = {
      {"Cyrillic", "", 0, "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
       "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", 1},
      {"Japanese", "", 0, "\xE5\x86\x99\xE7\x9C\x9F", "\xE5\x86\x99\xE7\x9C\x9F", 1},
      {"Polish", "", 0, "\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\xB3" "d\xC5\xBA", 1},
      {"emoji", "a", 0, "\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80", 1},
      {"Windows-1252 only", "", 0, "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80", 0},
      {"Cyrillic after Windows-1252", "caf\xE9", 0, " \xD0\xB6", "caf\xC3\xA9 \xD0\xB6", 1},
      {"Windows-1252 after Cyrillic", "\xD0\xB6", 1, "\xC3\xA9", "\xD0\xB6\xC3\xA9", 1},
      {"a name of encoding 1 that Windows-1252 holds", "\xC3\xA9t\xC3\xA9", 1, "!", "\xE9t\xE9!", 0},
      {"controls type nothing", "\xD0\xB6", 1, "\x7F\xC2\x85", "\xD0\xB6", 1},
  };
  for (const TypingCase& c : cases) {
    TextEngine e;
    e.set_text(c.start, c.start_encoding);
    type_utf8(e, c.typed);
    EXPECT_EQ(e.text(), c.after) << c.what;
    EXPECT_EQ(e.encoding(), c.encoding_after) << c.what;
    // The caret is a byte offset at the very end, however many bytes each character took.
    EXPECT_EQ(e.caret(), e.text().size()) << c.what;
  }
}

TEST(TextEngineScripts, DeletingTheLastCharacterWindows1252LacksReturnsToEncoding0) {
  TextClipboard none;
  Font f = font_for_number(2);
  TextEngine e;
  e.set_text("\xC3\xA9\xD0\xB6x", 1);  // "éжx"
  e.select(4, 4);                        // after the ж
  // Backspace removes bytes 2 and 3; what is left fits Windows-1252, so the text becomes two bytes
  // in encoding 0 and the caret moves from byte 2 to byte 1.
  e.key(key(Key::kBackspace, {}, 8), f, none);
  EXPECT_EQ(e.text(), "\xE9x");
  EXPECT_EQ(e.encoding(), 0);
  EXPECT_EQ(e.caret(), 1u);
  // And forward delete, from before it.
  e.set_text("a\xE5\x86\x99" "b", 1);
  e.select(1, 1);
  // Forward delete from 1 removes the three-byte character whole, and "ab" returns to encoding 0.
  e.key(key(Key::kForwardDelete, {}, 127), f, none);
  EXPECT_EQ(e.text(), "ab");
  EXPECT_EQ(e.encoding(), 0);
  EXPECT_EQ(e.caret(), 1u);
}

// from and to are byte offsets into the text, read in encoding 1.
struct MoveCase {
  const char* what;
  const char* text;  // encoding 1
  size_t from;
  KeyEvent event;
  size_t to;
  const char* text_after;  // null: unchanged
};

// zh is 5 bytes (2 + 1 + 2), so Left from 5 goes to 3 and Right from 0 to 2. In bad the 0xFF byte
// at 1 counts as a character of its own, with the two-byte character at 2. words is 13 bytes with
// the space at 6: Alt-Right from 0 stops at 6, Alt-Left from 13 at 7.
TEST(TextEngineScripts, CaretMovesAndDeletesByCharacters) {
  // "жaя", "a\xFFб" (one malformed byte), "при вет".
  const char* zh = "\xD0\xB6" "a" "\xD1\x8F";
  const char* bad = "a\xFF\xD0\xB1";
  const char* words = "\xD0\xBF\xD1\x80\xD0\xB8 \xD0\xB2\xD0\xB5\xD1\x82";
  const MoveCase cases[] = {
      {"left over a two-byte character", zh, 5, key(Key::kLeft), 3, nullptr},
      {"left onto a one-byte character", zh, 3, key(Key::kLeft), 2, nullptr},
      {"left to the start", zh, 2, key(Key::kLeft), 0, nullptr},
      {"right over a two-byte character", zh, 0, key(Key::kRight), 2, nullptr},
      {"shift-right extends by a character", zh, 3, key(Key::kRight, Mod::kShift), 5, nullptr},
      {"left over a malformed byte", bad, 2, key(Key::kLeft), 1, nullptr},
      {"left before a malformed byte", bad, 4, key(Key::kLeft), 2, nullptr},
      {"backspace takes a malformed byte alone", bad, 2, key(Key::kBackspace, {}, 8), 1,
       "a\xD0\xB1"},
      {"backspace takes a whole character", zh, 5, key(Key::kBackspace, {}, 8), 3, "\xD0\xB6" "a"},
      {"alt-right: a Cyrillic word's end", words, 0, key(Key::kRight, Mod::kAlt), 6, nullptr},
      {"alt-left: a Cyrillic word's start", words, 13, key(Key::kLeft, Mod::kAlt), 7, nullptr},
  };
  for (const MoveCase& c : cases) {
    TextEngine e;
    TextClipboard none;
    e.set_text(c.text, 1);
    e.select(c.from, c.from);
    e.key(c.event, font_for_number(2), none);
    EXPECT_EQ(e.caret(), c.to) << c.what;
    EXPECT_EQ(e.text(), c.text_after ? c.text_after : c.text) << c.what;
  }
}

TEST(TextEngineScripts, WordsAndPixelPositionsFallBetweenCharacters) {
  Font f = font_for_number(2);
  TextEngine e;
  e.set_text("\xD0\xBE\xD0\xB4\xD0\xB8\xD0\xBD \xE5\x86\x99\xE7\x9C\x9F", 1);  // "один 写真"
  // The first word is four two-byte characters, bytes 0 to 8, the space is byte 8, and the second
  // word is two three-byte characters, 9 to 15.
  EXPECT_EQ(e.word_at(2), (std::pair<size_t, size_t>{0, 8}));
  EXPECT_EQ(e.word_at(12), (std::pair<size_t, size_t>{9, 15}));
  auto boundary = [&](size_t p) {
    // A boundary is the text's end or any byte whose top two bits are not 10, the mark of a UTF-8
    // continuation byte.
    return p == e.text().size() || (static_cast<uint8_t>(e.text()[p]) & 0xC0) != 0x80;
  };
  // Every boundary is found again from its x; no x lands inside a character.
  for (size_t p = 0; p <= e.text().size(); ++p) {
    if (boundary(p)) {
      // Each boundary's x maps back to the same offset.
      EXPECT_EQ(e.position_at(0, e.x_of(p, f), f), p) << p;
    }
  }
  // Every x from 3 pixels left of the start to 3 past the end, both out-of-range sides included,
  // lands on a boundary.
  for (int32_t x = -3; x < e.x_of(e.text().size(), f) + 3; ++x) EXPECT_TRUE(boundary(e.position_at(0, x, f))) << x;
}

// start is set in the default encoding; one_line goes to set_one_line before the paste.
struct PasteCase {
  const char* what;
  const char* start;  // Windows-1252
  bool one_line;
  const char* clipboard;  // UTF-8, line ends as carriage returns
  const char* after;
  uint16_t encoding_after;
};

// Pasted UTF-8 that fits Windows-1252 is stored as single bytes; anything else turns the text into
// encoding 1. In a one-line box each run of line ends becomes one space and a trailing run
// vanishes, so "alpha\r\rbeta\r" gives "alpha beta". The malformed 0xFF becomes the replacement
// character's three bytes, which forces encoding 1.
TEST(TextEngineScripts, PastedTextTakesTheBoxsFormAndItsLineEnds) {
  const PasteCase cases[] = {
      {"Cyrillic into Windows-1252", "a", false, "\xD0\xBF\xD1\x80", "a\xD0\xBF\xD1\x80", 1},
      {"accents stay Windows-1252", "a", false, "\xC3\xA9\xE2\x82\xAC", "a\xE9\x80", 0},
      {"one line: a line end is a space", "", true, "alpha\rbeta", "alpha beta", 0},
      {"one line: several line ends are one space", "", true, "alpha\r\rbeta\r", "alpha beta", 0},
      {"more lines keep their line ends", "", false, "alpha\rbeta", "alpha\rbeta", 0},
      {"malformed bytes are replacement characters", "", false, "a\xFF", "a\xEF\xBF\xBD", 1},
  };
  for (const PasteCase& c : cases) {
    TextEngine e;
    e.set_text(c.start);
    e.set_one_line(c.one_line);
    std::string board = c.clipboard;
    TextClipboard clipboard{[&](std::string_view t) { board = t; }, [&] { return std::optional<std::string>(board); }};
    TextEngine::Result r = e.key(control('v'), font_for_number(2), clipboard);
    EXPECT_TRUE(r.changed) << c.what;
    EXPECT_EQ(e.text(), c.after) << c.what;
    EXPECT_EQ(e.encoding(), c.encoding_after) << c.what;
  }
}

// Copy converts encoding-0 bytes to UTF-8, 0xE9 to C3 A9; text already in encoding 1 goes out
// unchanged, and cutting all of it empties the text and resets the encoding to 0. The getter
// offers nothing, since nothing here pastes.
TEST(TextEngineScripts, CopiedTextIsUtf8) {
  std::string board;
  TextClipboard clipboard{[&](std::string_view t) { board = t; }, [] { return std::optional<std::string>(); }};
  TextEngine e;
  e.set_text("caf\xE9");
  e.select_all();
  e.key(control('c'), font_for_number(2), clipboard);
  EXPECT_EQ(board, "caf\xC3\xA9");
  e.set_text("\xD0\xB6\xC3\xA9", 1);
  e.select_all();
  e.key(control('x'), font_for_number(2), clipboard);
  EXPECT_EQ(board, "\xD0\xB6\xC3\xA9");
  EXPECT_EQ(e.text(), "");
  EXPECT_EQ(e.encoding(), 0);
}

}  // namespace
}  // namespace vh
