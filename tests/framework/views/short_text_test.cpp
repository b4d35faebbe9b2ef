// Text shortened in its middle: text that fits stays as it is; longer text
// keeps its start and its end round one ellipsis, the kept end (a path's
// last name) whole whenever it fits, never wider than the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/views/name_text.h"
#include "framework/views/short_text.h"
#include "services/appearance.h"

namespace vh {
namespace {

struct ShortTextTest : ::testing::Test {
  void SetUp() override { apply_appearance({}); }
  Font font = font_for_number(2);
  int32_t width(std::string_view text) const { return measure_text(font, text); }
  static size_t ellipses(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), kEllipsis)); }
};

TEST_F(ShortTextTest, TextThatFitsIsLeftAsItIs) {
  EXPECT_EQ(shorten_middle(font, "Disk/file.txt", width("Disk/file.txt"), 8), "Disk/file.txt");
  EXPECT_EQ(shorten_middle(font, "", 0, 0), "");
  EXPECT_EQ(width(std::string(1, kEllipsis)), width("..."));  // the font has the glyph
}

TEST_F(ShortTextTest, ADeepPathKeepsItsStartItsLastNameAndOneEllipsis) {
  std::string path = "Disk";
  for (int level = 0; level < 40; ++level) path += "/level" + std::to_string(level);
  path += "/name.ext";
  for (int32_t room : {600, 300, 120, 80}) {
    SCOPED_TRACE(room);
    std::string s = shorten_middle(font, path, room, 8);
    EXPECT_LE(width(s), room);
    EXPECT_GT(width(s), room - 2 * width("W"));  // the room is used
    EXPECT_EQ(ellipses(s), 1u);
    EXPECT_TRUE(s.ends_with("name.ext")) << s;
    size_t cut = s.find(kEllipsis);
    // What stands before the ellipsis is the path's start, after it the
    // path's end.
    EXPECT_EQ(path.substr(0, cut), s.substr(0, cut));
    EXPECT_TRUE(path.ends_with(s.substr(cut + 1)));
  }
  // The end takes at least half the room: more than the name when there is room.
  std::string wide = shorten_middle(font, path, 600, 8);
  EXPECT_GE(width(wide.substr(wide.find(kEllipsis) + 1)), (600 - width(std::string(1, kEllipsis))) / 2 - width("W"));
}

TEST_F(ShortTextTest, UTF8NamesAreShortenedAsTheyAreDrawn) {
  // Each character, whatever its length in UTF-8, is one character drawn.
  std::string utf8 = "R\xC3\xA9pertoire";
  std::string path;
  for (int level = 0; level < 20; ++level) path += utf8 + "/";
  std::string name = "\xE6\x97\xA5\xE6\x9C\xAC caf\xC3\xA9.txt";
  path += name;
  std::string drawn = name_for_drawing(path, kNameRawBytes);
  size_t kept = name_for_drawing(name, kNameRawBytes).size();
  EXPECT_EQ(kept, 11u);  // "?? caf\xE9.txt"
  std::string s = shorten_middle(font, drawn, 200, kept);
  EXPECT_LE(width(s), 200);
  EXPECT_TRUE(s.ends_with("?? caf\xE9.txt")) << s;
  EXPECT_EQ(s.substr(0, 3), "R\xE9p");
}

TEST_F(ShortTextTest, AKeptEndWiderThanTheRoomIsShortenedItself) {
  std::string name = "a very long name of a file that no narrow line can hold.txt";
  std::string s = shorten_middle(font, "Disk/folder/" + name, 100, name.size());
  EXPECT_LE(width(s), 100);
  EXPECT_EQ(ellipses(s), 1u);
  EXPECT_EQ(s.substr(0, 2), "a ");  // nothing before the name
  EXPECT_TRUE(s.ends_with("d.txt")) << s;
  // Not even room for the ellipsis: nothing; just room: the ellipsis.
  EXPECT_EQ(shorten_middle(font, name, width(std::string(1, kEllipsis)) - 1, 4), "");
  EXPECT_EQ(shorten_middle(font, name, width(std::string(1, kEllipsis)), 4), std::string(1, kEllipsis));
}

}  // namespace
}  // namespace vh
