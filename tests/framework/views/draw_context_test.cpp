// The drawing context: clip, origin, frames and theme colours.
#include "framework/views/draw_context.h"

#include <gtest/gtest.h>

#include "services/appearance.h"
#include "services/theme_colours.h"
#include "support/error_code.h"

namespace vh {
namespace {

// Scans the whole buffer and returns how many pixels equal `colour` exactly.
int count(const DrawContext& c, Colour colour) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) n += c.pixel(x, y) == colour;
  return n;
}

TEST(DrawContext, LayoutAndGuards) {
  DrawContext c(3, 2);
  // Three pixels of 4 bytes each give 12.
  EXPECT_EQ(c.row_bytes(), 16);  // 12 rounded up to a multiple of 8
  EXPECT_EQ(c.mark(), DrawContext::kValidMark);
  // A zero width is refused by throwing; the test checks the code carried by that error.
  EXPECT_EQ(test::error_code_of([] { DrawContext bad(0, 5); }), 65538u);
  c.set_pixel(1, 1, 0x102030);
  // Pixel (1, 1) lies one 16-byte row and one 4-byte pixel in, at offset 20.
  const uint8_t* p = c.pixels() + 16 + 4;
  EXPECT_EQ(p[0], 0);  // unused, red, green, blue
  EXPECT_EQ(p[1], 0x10);
  EXPECT_EQ(p[2], 0x20);
  EXPECT_EQ(p[3], 0x30);
}

TEST(DrawContext, FramesByThickness) {
  // On the 10 x 8 frame: thickness 1 gives 2*10 + 2*6 = 32 pixels; thickness 2 leaves a 6 x 4
  // hole, so 80 - 24 = 56; from 4 up, half the height is covered, so all 80 are filled; thickness
  // 0 draws nothing.
  for (auto [t, expected] : {std::pair{0, 0}, std::pair{1, 2 * 10 + 2 * 6}, std::pair{2, 10 * 8 - 6 * 4},
                             std::pair{4, 80}, std::pair{10, 80}}) {
    DrawContext c(20, 20);
    c.set_colour(0xFFFFFF);
    c.frame_rect({2, 2, 12, 10}, t);  // 10 x 8
    EXPECT_EQ(count(c, 0xFFFFFF), expected) << t;
  }
}

TEST(DrawContext, ClipAndOrigin) {
  DrawContext c(10, 10);
  c.set_origin({2, 3});
  c.set_clip({-5, -5, 4, 100});  // in origin coordinates, cut to the buffer
  // Shifted by origin (2, 3) the clip is {-3, -2, 6, 103}, cut to the buffer {0, 0, 6, 10}; clip()
  // reports that back in origin terms as {-2, -3, 4, 7}.
  EXPECT_EQ(c.device_clip(), (Rect{0, 0, 6, 10}));
  EXPECT_EQ(c.clip(), (Rect{-2, -3, 4, 7}));
  c.narrow_clip({0, 0, 100, 2});
  // narrow_clip intersects: {0, 0, 100, 2} shifted by the origin is {2, 3, 102, 5}, and its
  // overlap with {0, 0, 6, 10} is {2, 3, 6, 5}.
  EXPECT_EQ(c.device_clip(), (Rect{2, 3, 6, 5}));
  c.set_colour(0xFF);
  c.fill_rect({-10, -10, 100, 100});
  // The oversized fill lands only inside the 4 x 2 device clip.
  EXPECT_EQ(count(c, 0xFF), 4 * 2);
  {
    // The guard puts the origin and clip back as they were when it leaves scope.
    DrawStateGuard guard(c);
    c.set_origin({0, 0});
    c.set_clip({0, 0, 1, 1});
  }
  EXPECT_EQ(c.origin().x, 2);
  EXPECT_EQ(c.device_clip(), (Rect{2, 3, 6, 5}));
}

TEST(DrawContext, ThemeColours) {
  apply_appearance({});
  DrawContext c(1, 1);
  c.set_theme_colour(theme::kListSelection);
  EXPECT_EQ(c.colour(), theme_colour(theme::kListSelection));
  EXPECT_NE(c.colour(), 0u);
  // Index 204 sets the colour to 0.
  c.set_theme_colour(204);
  EXPECT_EQ(c.colour(), 0u);
}

}  // namespace
}  // namespace vh
