#include "engine/name_signature.h"

#include <gtest/gtest.h>

#include "engine/search_text.h"
#include "services/text_tables.h"

namespace vh {
namespace {

TEST(NameSignature, BitsOfTheTable) {
  struct Case {
    int byte;
    int bit;  // -1: no bit
  } cases[] = {{'A', 0},  {'a', 0},  {'Z', 25}, {'z', 25}, {0xC6, 0},  {0xE6, 0},  {0xC7, 2},
               {0xEB, 4}, {0xCC, 8}, {0xF1, 13}, {0xD8, 14}, {0xF8, 14}, {0xDC, 20}, {0xFD, 24},
               {0xFF, 24}, {0x9F, 24}, {'0', 26}, {'9', 26}, {' ', 27}, {'.', 28}, {'-', 29},
               {'!', 30}, {'&', 30}, {'*', 30}, {'/', 30}, {'?', 30}, {'(', 31}, {'}', 31},
               {0xD0, -1}, {0xF0, -1}, {0xDE, -1}, {0xDF, -1}, {0xD7, -1}, {0xF7, -1}, {0x8A, -1},
               {0xBF, -1}, {'_', -1}, {'#', -1}, {0, -1}, {'\t', -1}};
  for (const Case& c : cases) {
    uint32_t expected = c.bit < 0 ? 0 : 1u << c.bit;
    EXPECT_EQ(kSignatureBits[static_cast<size_t>(c.byte)], expected) << c.byte;
  }
  EXPECT_EQ(name_signature("ab 1"), 0x1u | 0x2u | (1u << 26) | (1u << 27));
  EXPECT_EQ(name_signature(""), 0u);
}

// The search relies on this: two bytes that are equal in lower case have the
// same signature bit, so a name that contains a word ignoring case always
// has every bit of the word's signature.
TEST(NameSignature, AgreesWithLowerCase) {
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(kSignatureBits[static_cast<size_t>(c)], kSignatureBits[kLowerCase[static_cast<size_t>(c)]]) << c;
}

// And on the search's folding: bytes whose characters fold alike (Š and š,
// Ÿ and ÿ) have the same bit, so a name of encoding 0 that holds a word
// always has every bit of the word's signature.
TEST(NameSignature, AgreesWithTheSearchFolding) {
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(kSignatureBits[static_cast<size_t>(c)], kSignatureBits[kSearchFoldBytes[static_cast<size_t>(c)]]) << c;
  EXPECT_EQ(kSearchFoldBytes[0x9A], kSearchFoldBytes[0x8A]);
  EXPECT_EQ(kSearchFoldBytes[0xFF], kSearchFoldBytes[0x9F]);
  EXPECT_NE(kSearchFoldBytes[0xD7], kSearchFoldBytes[0xF7]);
  EXPECT_NE(kSearchFoldBytes[0x81], kSearchFoldBytes[0x8D]);
}

}  // namespace
}  // namespace vh
