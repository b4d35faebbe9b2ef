/*
 * Checks number_text's flags, with the pad width in the flags' low bits, compact_size_text's sizes
 * in units of 1024, and read_number's parsing of signs, prefixes, bases, group commas and
 * out-of-range values.
 */
#include "services/number_text.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

using namespace number_flags;

TEST(NumberText, Table) {
  struct Case {
    uint64_t value;
    uint32_t flags;
    const char* text;
  } cases[] = {
      {0, 0, "0"},
      {1234567, 0, "1234567"},
      {1234567, kGroup, "1,234,567"},
      {123, kGroup, "123"},
      {1000, kGroup, "1,000"},
      {18446744073709551615ull, kGroup, "18,446,744,073,709,551,615"},
      {42, 5, "00042"},
      {42, 5 | kPadSpaces, "   42"},
      {42, 5 | kPadSpaces | kMinus, "  -42"},
      {42, kPlus, "+42"},
      {255, kHex, "FF"},
      {255, kHex | kPrefix | 4, "0x00FF"},
      {5, kBinary | kPrefix, "0b101"},
      {255, kHex | kPrefix | kPadSpaces | 6, "  0xFF"},
      {7, kPrefix, "7"},  // no prefix for decimal
  };
  // Zero padding counts only digits, so width 4 gives 0x00FF, while space padding counts the
  // prefix, so width 6 gives two spaces before 0xFF.
  for (const Case& c : cases) EXPECT_EQ(number_text(c.value, c.flags), c.text) << c.text;
}

TEST(NumberText, CutToCapacity) {
  char buffer[4];
  // The return is the count written, at most the capacity, with no terminator.
  EXPECT_EQ(number_text(123456, buffer, 4, 0), 4u);
  EXPECT_EQ(std::string(buffer, 4), "1234");
}

TEST(CompactSize, Table) {
  struct Case {
    uint64_t count;
    const char* text;
  } cases[] = {
      {0, "0"},          {1023, "1023"},       {1024, "1.0K"},         {1536, "1.5K"},
      {1048575, "1023.9K"}, {1048576, "1.0M"}, {1234567, "1.1M"},      {5000000000ull, "4.6G"},
      {1ull << 40, "1.0T"}, {1ull << 50, "1.0P"}, {1ull << 60, "1.0E"}, {~0ull, "15.9E"},
  };
  // Values are cut, not rounded, to one decimal: 1048575 / 1024 is 1023.999 giving 1023.9K, and ~0
  // is just under 16E giving 15.9E.
  for (const Case& c : cases) EXPECT_EQ(compact_size_text(c.count), c.text) << c.count;
}

TEST(ReadNumber, Table) {
  struct Case {
    const char* text;
    uint32_t flags;
    uint32_t value;
  } cases[] = {
      {" 1,024", 0, 1024},
      {"12abc", 0, 12},
      {"0x1F", 0, 31},
      {"0x1F", kNoPrefix, 0},
      {"0b101", 0, 5},
      {"1F", kHex, 31},
      {"0x1f", kHex, 31},
      {"101", kBinary, 5},
      {"99999999999", 0, 4294967295u},
      {"-5", 0, 0},
      {"-5", kMinus, static_cast<uint32_t>(-5)},
      {"+7", 0, 7},
      {"-99999999999", kMinus, 0x80000000u},
      {"99999999999", kMinus, 2147483647u},
      {"", 0, 0},
      {"   ", 0, 0},
      {"abc", 0, 0},
      {",5", 0, 0},
  };
  // Results clamp to the unsigned range, or with kMinus to the signed range; "-5" without kMinus
  // and a leading comma give 0, and reading stops at the first other character.
  for (const Case& c : cases) EXPECT_EQ(read_number(c.text, c.flags), c.value) << c.text;
}

}  // namespace
}  // namespace vh
