/*
 * Checks format_string's printf-style conversions and its %#s conversion for length-prefixed text,
 * and that format_text writes at most its capacity without a terminator.
 */
#include "services/format.h"

#include <gtest/gtest.h>

namespace vh {
namespace {

TEST(Format, ConversionsAndLengthPrefixedText) {
  // The first byte is the length, so only "abc" is printed and the trailing 'z' is ignored.
  const unsigned char name[] = {3, 'a', 'b', 'c', 'z'};
  EXPECT_EQ(format_string("[%#s]", name), "[abc]");
  EXPECT_EQ(format_string("%2.2i/%2.2i", 3, 12), "03/12");
  EXPECT_EQ(format_string("%8.8lX", 0x1AUL), "0000001A");
  EXPECT_EQ(format_string("%li %lu %s %c %%", -4L, 5UL, "x", 'y'), "-4 5 x y %");
  EXPECT_EQ(format_string("%#s|", static_cast<const unsigned char*>(nullptr)), "|");
}

TEST(Format, CutsToCapacityWithoutTerminator) {
  char buffer[5] = {'#', '#', '#', '#', '#'};
  EXPECT_EQ(format_text(buffer, 3, "%s", "abcdef"), 3u);
  EXPECT_EQ(std::string(buffer, 5), "abc##");
  EXPECT_EQ(format_text(buffer, 0, "%s", "abc"), 0u);
}

}  // namespace
}  // namespace vh
