/*
 * Checks key_name, which joins modifier names and the key's name with hyphens in long or short
 * spelling, and that key_code_name, code_of and unshifted_character agree on one table of codes
 * below 200.
 */
#include "services/key_names.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

TEST(KeyNames, NamesAndModifiers) {
  EXPECT_EQ(key_name(65, 0), "A");
  EXPECT_EQ(key_name(16, 0), "nkp0");
  EXPECT_EQ(key_name(199, 0), "F24");
  EXPECT_EQ(key_name(102, 0), "\"");
  EXPECT_EQ(key_name(144, Mod::kControl | Mod::kShift), "Control-Shift-Escape");
  // 0x1F sets all five modifiers, and their names come in the order Command, Control, Alt, Shift,
  // CapsLock.
  EXPECT_EQ(key_name(81, 0x1F), "Command-Control-Alt-Shift-CapsLock-Q");
  EXPECT_EQ(key_name(81, 0x1F, kKeyNameShort), "Cmd-Ctl-Alt-Shft-Caps-Q");
  EXPECT_EQ(key_name(200, 0), "Unknown");
  EXPECT_EQ(key_name(40, 0), "Unknown");
  // With kKeyNameNoUnknown an unnamed code adds no name, so only the modifier and its hyphen
  // remain.
  EXPECT_EQ(key_name(40, Modifiers(Mod::kAlt), kKeyNameNoUnknown), "Alt-");
}

TEST(KeyNames, EveryCodeBelow200HasAtMostOneName) {
  int named = 0;
  for (unsigned code = 0; code < 200; ++code)
    if (key_code_name(code)) ++named;
  // 10 keypad digits, 8 keypad keys, 10 digits, 26 letters, 24 function keys,
  // and 37 other named keys.
  EXPECT_EQ(named, 10 + 8 + 10 + 26 + 24 + 37);
}

TEST(KeyNames, EnumNamesAndCharactersComeFromOneTable) {
  struct Case {
    Key key;
    uint16_t code;
    const char* name;
    uint16_t character;
  } cases[] = {
      {Key::kKeypadEnter, 32, "nkpEnter", '\r'}, {Key::kKeypad7, 23, "nkp7", '7'},
      {Key::kTab, 112, "Tab", '\t'},             {Key::kReturn, 113, "Return", '\r'},
      {Key::kSpace, 114, "Space", ' '},          {Key::kEscape, 144, "Escape", 27},
      {Key::kW, 87, "W", 'w'},                   {Key::kDigit1, 49, "1", '1'},
      {Key::kSlash, 105, "/", '/'},              {Key::kQuote, 102, "\"", '\''},
      {Key::kGrave, 106, "~", '`'},              {Key::kUp, 132, "Up", 0},
      {Key::kF24, 199, "F24", 0},                {Key::kBackspace, 145, "Backspace", 8},
      {Key::kMenu, 149, "Menu", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(code_of(c.key), c.code);
    EXPECT_STREQ(key_code_name(c.code), c.name);
    // Code 102 shows how names and characters differ: its name is the shifted symbol while its
    // unshifted character is an apostrophe.
    EXPECT_EQ(unshifted_character(c.code), c.character);
  }
  // Code zero, the unnamed code 40 and a code far past the table all give no character.
  EXPECT_EQ(unshifted_character(0), 0);
  EXPECT_EQ(unshifted_character(40), 0);
  EXPECT_EQ(unshifted_character(60000), 0);
}

TEST(KeyNames, ModifierSets) {
  Modifiers m = Mod::kControl | Mod::kShift;
  EXPECT_TRUE(m.has(Mod::kControl));
  EXPECT_FALSE(m.has(Mod::kAlt));
  EXPECT_EQ(m.bits(), 0x09u);
  EXPECT_TRUE(m.has_all(Modifiers(Mod::kShift)));
  EXPECT_FALSE(m.has_all(Mod::kShift | Mod::kAlt));
  // without clears just the bits of kShortcutByCode, here 0x4000, and keeps Control and Shift.
  EXPECT_EQ(Modifiers(0x4009).without(Mod::kShortcutByCode).bits(), 0x09u);
}

}  // namespace
}  // namespace vh
