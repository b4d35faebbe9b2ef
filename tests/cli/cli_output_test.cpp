// The companion's escaping of names for a terminal.
#include "cli/cli_output.h"

#include <gtest/gtest.h>

namespace vh::cli {
namespace {

TEST(Escaped, ControlsAndDirectionControlsAreWrittenAsEscapes) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain.txt", "plain.txt"},
      {"tab\there", "tab\\there"},
      {"cr\rlf\n", "cr\\rlf\\n"},
      {"esc\x1b[31m", "esc\\x1b[31m"},
      {"c1\xC2\x85", "c1\\u0085"},
      {"bad\xFF", "bad\\xff"},
      // The characters that turn the direction of what follows.
      {"report\xE2\x80\xAEtxt.exe", "report\\u202etxt.exe"},  // U+202E
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", "\\u202a\\u202b\\u202c\\u202d"},
      {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "\\u2066\\u2067\\u2068\\u2069"},
      {"l\xE2\x80\x8Er\xE2\x80\x8F", "l\\u200er\\u200f"},
      {"arabic\xD8\x9C", "arabic\\u061c"},
      // A backslash before one is doubled, so "\\u202e" cannot be forged.
      {"a\\\xE2\x80\xAE", "a\\\\\\u202e"},
      {"a\\u202e", "a\\\\u202e"},
      // Their neighbours are ordinary characters.
      {"\xE2\x80\xA6\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xB0", "\xE2\x80\xA6\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xB0"},
      {"\xE2\x80\x8D\xD8\x9B\xC3\xA9", "\xE2\x80\x8D\xD8\x9B\xC3\xA9"},
  };
  for (const Case& c : cases) EXPECT_EQ(escaped(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace vh::cli
