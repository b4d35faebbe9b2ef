// Simple case folding from the generated table.
#include "services/case_fold.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

TEST(CaseFold, CodePointsInSeveralScripts) {
  struct Case {
    uint32_t from, to;
  } cases[] = {
      {'A', 'a'},       {'z', 'z'},       {'0', '0'},        {0x00C9, 0x00E9},  // É é
      {0x00E9, 0x00E9}, {0x00DF, 0x00DF},                                     // é, ß stay
      {0x1E9E, 0x00DF},                                                       // ẞ → ß
      {0x03A3, 0x03C3}, {0x03C2, 0x03C3},                                     // Σ, ς → σ
      {0x2126, 0x03C9}, {0x03A9, 0x03C9},                                     // Ohm sign, Ω → ω
      {0x212A, 'k'},    {0x017F, 's'},                                        // Kelvin sign, long s
      {0x0414, 0x0434}, {0x0531, 0x0561},                                     // Д → д, Armenian Ա → ա
      {0x10A0, 0x2D00}, {0x13F8, 0x13F0},                                     // Georgian, Cherokee
      {0x10400, 0x10428},                                                     // Deseret, beyond the BMP
      {0x65E5, 0x65E5}, {0x0130, 0x0130},                                     // 日 has none; İ only full
  };
  for (const Case& c : cases) EXPECT_EQ(fold_code_point(c.from), c.to) << std::hex << c.from;
}

TEST(CaseFold, TextsKeepAccentsAndStrayBytes) {
  EXPECT_EQ(fold_utf8("Caf\xC3\x89 \xCE\xA9MEGA"), "caf\xC3\xA9 \xCF\x89mega");
  EXPECT_EQ(fold_utf8("\xF0\x90\x90\x80"), "\xF0\x90\x90\xA8");  // 4-byte characters
  EXPECT_EQ(fold_utf8("AB\xFF\xC3Z"), "ab\xFF\xC3z");              // invalid bytes kept as they are
  EXPECT_EQ(fold_utf8(""), "");
}

}  // namespace
}  // namespace vh
