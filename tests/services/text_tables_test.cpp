/*
 * Checks the byte-indexed class, lower, upper and fold tables, and the comparing, sorting,
 * searching and white-space helpers that the tests show follow them.
 */
#include "services/text_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vh {
namespace {

TEST(CharClasses, Samples) {
  struct Case {
    int c;
    uint8_t cls;
  } cases[] = {{'a', kCharLower}, {0x83, kCharLower}, {0xDF, kCharLower}, {0xFF, kCharLower},
               {0xF7, kCharOther}, {'Z', kCharUpper}, {0x9F, kCharUpper}, {0xD7, kCharOther},
               {'5', kCharDigit},  {'!', kCharPunct}, {'"', kCharPunct},  {'\\', kCharPunct},
               {0x93, kCharPunct}, {0xBF, kCharPunct}, {'\t', kCharSpace}, {' ', kCharSpace},
               {0xA0, kCharSpace}, {11, kCharLineBreak}, {13, kCharLineBreak}, {10, kCharControl},
               {0, kCharControl}, {127, kCharControl}, {0x8A, kCharControl}, {0x9E, kCharControl},
               {16, kCharOther},  {25, kCharOther},  {'#', kCharOther},   {'@', kCharOther}};
  // Code 11 and carriage return count as line breaks while line feed is a control, and some bytes
  // above 0x7F such as 0x8A are also controls.
  for (const Case& k : cases) EXPECT_EQ(kCharClass[static_cast<size_t>(k.c)], k.cls) << k.c;
}

TEST(CaseTables, LowerUpperAndFold) {
  EXPECT_EQ(kLowerCase['A'], 'a');
  EXPECT_EQ(kLowerCase[0xC4], 0xE4);
  EXPECT_EQ(kLowerCase[0xD7], 0xD7);
  // 0x9F and 0xFF are a case pair outside the 0xC0 to 0xFF block, so lower and upper case are not
  // a fixed offset apart for every letter.
  EXPECT_EQ(kLowerCase[0x9F], 0xFF);
  EXPECT_EQ(kUpperCase[0xFF], 0x9F);
  EXPECT_EQ(kUpperCase[0xF7], 0xF7);
  for (int c = 0; c < 256; ++c) {
    // Upper case undoes lower case for every letter it changes.
    if (kLowerCase[static_cast<size_t>(c)] != c) {
      EXPECT_EQ(kUpperCase[kLowerCase[static_cast<size_t>(c)]], c) << c;
    }
  }
  struct Case {
    int from, to;
  } folds[] = {{0xC4, 'a'}, {0xE6, 'a'}, {0xC7, 'c'}, {0xEB, 'e'}, {0xCF, 'i'}, {0xD1, 'n'},
               {0xD8, 'o'}, {0xF8, 'o'}, {0xDC, 'u'}, {0x9F, 'y'}, {0xFD, 'y'}, {0xD0, 0xF0},
               {0xDE, 0xFE}, {0xDF, 0xDF}, {'Q', 'q'}, {0xD7, 0xD7}};
  // Folding removes case and marks, so letters such as 0xC4 and 0xE6 fold to plain ASCII; 0xD0 and
  // 0xDE fold to their lower cases, and 0xDF and 0xD7 stay.
  for (const Case& f : folds) EXPECT_EQ(kFoldCase[static_cast<size_t>(f.from)], f.to) << f.from;
}

TEST(FoldedOrder, SortsNamesAsTheCatalogDoes) {
  std::vector<std::string> names = {"Zebra", "apple", "\xC4pfel", "a", "A", "ab", "B"};
  // Names compare by folded bytes first and by raw bytes on a tie, so "A" (0x41) precedes "a"
  // (0x61) and 0xC4 "pfel", folding to "apfel", lands between "ab" and "apple".
  std::sort(names.begin(), names.end(), folded_less);
  std::vector<std::string> expected = {"A", "a", "ab", "\xC4pfel", "apple", "B", "Zebra"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(folded_compare("same", "same"), 0);
  // An empty name precedes any other, and here the result is -1, 0 or 1.
  EXPECT_EQ(folded_compare("", "x"), -1);
  EXPECT_EQ(folded_compare("x", ""), 1);
  EXPECT_EQ(folded_compare("\xE9", "e"), 1);  // é after e: equal folded, then raw bytes
}

TEST(TextEquality, LengthEncodingAndCase) {
  EXPECT_TRUE(text_equal("Photos", 0, "photos", 0, true));
  EXPECT_FALSE(text_equal("Photos", 0, "photos", 0, false));
  EXPECT_FALSE(text_equal("photos", 0, "photos", 1, true));
  EXPECT_FALSE(text_equal("photo", 0, "photos", 0, true));
  EXPECT_FALSE(text_equal("\xE9", 0, "e", 0, true));  // accents count
  // The last argument ignores case, so 0xC9 and 0xE9 match, yet encodings and lengths must be
  // equal.
  EXPECT_TRUE(text_equal("\xC9", 0, "\xE9", 0, true));
}

TEST(FindText, CaseButNotAccents) {
  EXPECT_EQ(find_text("ME", "Readme.txt", true), 4u);
  EXPECT_EQ(find_text("ME", "Readme.txt", false), std::string_view::npos);
  // Searching with case ignored matches 0xE9 inside upper-case 0xC9 at byte 3, but a plain e never
  // matches an accented one.
  EXPECT_EQ(find_text("\xE9", "CAF\xC9", true), 3u);
  EXPECT_EQ(find_text("e", "caf\xE9", true), std::string_view::npos);
  EXPECT_EQ(find_text("toolong", "short", true), std::string_view::npos);
  EXPECT_EQ(find_char('X', "abx", true), 2u);
}

TEST(WhiteSpace, TrimAndWordAround) {
  EXPECT_EQ(trim_trailing_white("abc \t\r"), 3u);
  // The result is the kept length: spaces, tabs and the carriage return go.
  EXPECT_EQ(trim_trailing_white("abc\n"), 4u);  // a line feed is not white space
  EXPECT_EQ(trim_trailing_white("   "), 0u);
  std::string_view text = "one  two";
  TextRun r = word_around(text, 1);
  EXPECT_EQ(r.start, 0u);
  EXPECT_EQ(r.length, 3u);
  // word_around gives the run that holds the index, words and white space alike, so index 3 gives
  // the two spaces.
  r = word_around(text, 3);
  EXPECT_EQ(r.start, 3u);
  EXPECT_EQ(r.length, 2u);
  r = word_around(text, 99);  // past the end: the last run
  EXPECT_EQ(r.start, 5u);
  EXPECT_EQ(r.length, 3u);
  r = word_around("", 0);
  EXPECT_EQ(r.length, 0u);
}

}  // namespace
}  // namespace vh
