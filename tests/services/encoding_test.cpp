/*
 * These tests round-trip Windows-1252 through UTF-8, convert known characters, and check which
 * UTF-8 input the conversion back to Windows-1252 refuses with an empty optional.
 */
#include "services/encoding.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

TEST(Encoding, Cp1252RoundTripsThroughUtf8) {
  // Every defined byte survives the trip.
  std::string all;
  // Byte 0 is skipped. Bytes for which cp1252_to_unicode returns 0 have no character and are left
  // out of the round trip.
  for (int c = 1; c < 256; ++c)
    if (cp1252_to_unicode(static_cast<unsigned char>(c))) all += static_cast<char>(c);
  std::optional<std::string> back = utf8_to_cp1252(cp1252_to_utf8(all));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, all);
}

TEST(Encoding, KnownCharacters) {
  EXPECT_EQ(cp1252_to_utf8("\x93" "A" "\x94"), "\u201CA\u201D");
  EXPECT_EQ(cp1252_to_utf8("\xC4pfel \x80"), "\u00C4pfel \u20AC");
  // A byte with no character becomes U+FFFD.
  EXPECT_EQ(cp1252_to_utf8("\x81"), "\uFFFD");
  EXPECT_EQ(utf8_to_cp1252("\u00C4pfel"), std::string("\xC4pfel"));
}

TEST(Encoding, RefusesWhatWindows1252Lacks) {
  EXPECT_FALSE(utf8_to_cp1252("\u65E5\u672C"));           // CJK
  EXPECT_FALSE(utf8_to_cp1252("caf\xC3"));                 // cut sequence
  EXPECT_FALSE(utf8_to_cp1252("\xC0\xAF"));                // overlong "/"
  EXPECT_FALSE(utf8_to_cp1252("\xED\xA0\x80"));            // surrogate
  EXPECT_FALSE(utf8_to_cp1252("\xFF"));
  EXPECT_FALSE(utf8_to_cp1252("\xC2\x81"));                // U+0081 has no code
}

}  // namespace
}  // namespace vh
