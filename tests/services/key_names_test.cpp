#include "services/key_names.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

TEST(KeyNames, NamesAndModifiers) {
  EXPECT_EQ(key_name(65, 0), "A");
  EXPECT_EQ(key_name(16, 0), "nkp0");
  EXPECT_EQ(key_name(199, 0), "F24");
  EXPECT_EQ(key_name(102, 0), "\"");
  EXPECT_EQ(key_name(144, kModControl | kModShift), "Control-Shift-Escape");
  EXPECT_EQ(key_name(81, 0x1F), "Command-Control-Alt-Shift-CapsLock-Q");
  EXPECT_EQ(key_name(81, 0x1F, kKeyNameShort), "Cmd-Ctl-Alt-Shft-Caps-Q");
  EXPECT_EQ(key_name(200, 0), "Unknown");
  EXPECT_EQ(key_name(40, 0), "Unknown");
  EXPECT_EQ(key_name(40, kModAlt, kKeyNameNoUnknown), "Alt-");
}

TEST(KeyNames, EveryCodeBelow200HasAtMostOneName) {
  int named = 0;
  for (unsigned code = 0; code < 200; ++code)
    if (key_code_name(code)) ++named;
  // 10 keypad digits, 8 keypad keys, 10 digits, 26 letters, 24 function keys,
  // and 36 other named keys.
  EXPECT_EQ(named, 10 + 8 + 10 + 26 + 24 + 36);
}

}  // namespace
}  // namespace vh
