// The save dialog's Replace question quotes the name as itself.
#include <gtest/gtest.h>

#include "framework/dialogs/file_dialog.h"

namespace vh {
namespace {

TEST(ReplaceMessage, QuotesTheNameAsItself) {
  struct Case {
    std::string name;
    uint16_t name_encoding;
    std::string quoted;
    uint16_t encoding;
  };
  std::string long_name;
  // 45 repetitions of a two-byte sequence make 90 bytes, past the 40-character limit.
  for (int i = 0; i < 45; ++i) long_name += "\xD0\xA4";
  const Case cases[] = {
      {"\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE", 1, "\xE2\x80\x9C\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE\xE2\x80\x9D", 1},
      {"\xC5\x81\xC3\xB3\x64\xC5\xBA", 1, "\xE2\x80\x9C\xC5\x81\xC3\xB3\x64\xC5\xBA\xE2\x80\x9D", 1},
      {"Bad\xFF", 1, "\x93" "Bad?\x94", 0},
      {long_name, 1, "\xE2\x80\x9C" + long_name.substr(0, 80) + "\xE2\x80\x9D", 1},  // 40 characters
  };
  for (const Case& c : cases) {
    MessageText m = replace_message(c.name, c.name_encoding);
    // 13 is the length of "A file named "; only the text up to the closing quote is compared. A
    // name that fails as encoding 1, such as Bad\xFF, comes back as encoding 0, with ? in place of
    // the bad byte.
    EXPECT_EQ(m.text.substr(0, 13 + c.quoted.size()), "A file named " + c.quoted) << c.name;
    EXPECT_EQ(m.encoding, c.encoding) << c.name;
  }
}

}  // namespace
}  // namespace vh
