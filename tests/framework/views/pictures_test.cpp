// Pictures: drawability, placement, looks, the transparent index, control
// pictures stretched by slices, and icons.
#include "framework/views/pictures.h"

#include <gtest/gtest.h>

#include <vector>

#include "services/appearance.h"
#include "services/big_endian.h"

namespace vh {
namespace {

// A depth-8 icon picture of w x h whose pixel (x, y) has index f(x, y).
template <typename F>
std::vector<uint8_t> icon(uint32_t w, uint32_t h, std::vector<Colour> palette, F f, uint8_t mask = 0,
                          uint8_t transparent = 0) {
  std::vector<uint8_t> p(8, 0);
  write_be16(p.data(), static_cast<uint16_t>(w));
  write_be16(p.data() + 2, static_cast<uint16_t>(h));
  p[4] = mask;
  p[5] = 8;
  p[6] = static_cast<uint8_t>(palette.size() - 1);
  p[7] = transparent;
  for (Colour c : palette) p.insert(p.end(), {0, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  uint32_t row = picture_row_bytes(w, 8);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < row; ++x) p.push_back(x < w ? static_cast<uint8_t>(f(x, y)) : 0);
  return p;
}

TEST(Pictures, RowLengths) {
  EXPECT_EQ(picture_row_bytes(9, 1), 4u);
  EXPECT_EQ(picture_row_bytes(9, 8), 12u);
  EXPECT_EQ(picture_row_bytes(9, 4), 8u);
  EXPECT_EQ(picture_row_bytes(33, 1), 8u);
  EXPECT_EQ(picture_row_bytes(1, 2), 4u);
  EXPECT_EQ(picture_row_bytes(1, 3), 0u);
}

TEST(Pictures, Placement) {
  Rect t{10, 20, 51, 61};  // 41 x 41
  EXPECT_EQ(place_picture(32, 32, t, place::kCentre), (Rect{14, 24, 46, 56}));  // 4 in, truncated
  EXPECT_EQ(place_picture(32, 32, t, place::kRight | place::kBottom), (Rect{19, 29, 51, 61}));
  EXPECT_EQ(place_picture(32, 32, t, 0), (Rect{10, 20, 42, 52}));
  EXPECT_EQ(place_picture(32, 32, t, place::kLeft | place::kRight), (Rect{10, 20, 42, 52}));  // first flag wins
  EXPECT_EQ(place_picture(50, 8, t, place::kInsideX), (Rect{10, 20, 60, 28}));  // never left of the target
}

TEST(Pictures, LooksAndTransparency) {
  std::vector<uint8_t> p = icon(2, 1, {0xFF8001, 0x123456}, [](uint32_t x, uint32_t) { return x; }, 1, 1);
  for (auto [look, expected] : {std::pair{kLookAsStored, 0xFF8001u}, std::pair{kLookDarkened, 0x7F4000u},
                                std::pair{kLookLightened, 0xFFC080u}}) {
    DrawContext c(4, 4);
    c.set_colour(0xAAAAAA);
    c.fill_rect({0, 0, 4, 4});
    draw_picture(c, p.data(), p.size(), {0, 0, 4, 4}, 0, look);
    EXPECT_EQ(c.pixel(0, 0), expected) << look;
    EXPECT_EQ(c.pixel(1, 0), 0xAAAAAAu);  // the transparent index is left alone
  }
}

TEST(Pictures, RefusesWhatDoesNotFit) {
  std::vector<uint8_t> p = icon(3, 3, {0xFF0000}, [](uint32_t, uint32_t) { return 0; });
  DrawContext c(8, 8);
  draw_picture(c, p.data(), p.size() - 1, {0, 0, 8, 8}, 0, 0);  // one byte short
  EXPECT_EQ(c.pixel(0, 0), 0u);
  draw_picture(c, p.data(), 7, {0, 0, 8, 8}, 0, 0);
  EXPECT_EQ(c.pixel(0, 0), 0u);
  std::vector<uint8_t> bad = p;
  bad[5] = 3;  // depth 3
  draw_picture(c, bad.data(), bad.size(), {0, 0, 8, 8}, 0, 0);
  bad = p;
  bad[4] = 5;  // mask depth 5
  draw_picture(c, bad.data(), bad.size(), {0, 0, 8, 8}, 0, 0);
  bad = p;
  write_be16(bad.data(), 0);
  draw_picture(c, bad.data(), bad.size(), {0, 0, 8, 8}, 0, 0);
  EXPECT_EQ(c.pixel(0, 0), 0u);
  draw_picture(c, p.data(), p.size(), {0, 0, 8, 8}, 0, 0);
  EXPECT_EQ(c.pixel(2, 2), 0xFF0000u);
  EXPECT_EQ(c.pixel(3, 3), 0u);
}

TEST(Pictures, LowDepthsAndClip) {
  // Depth 1, 10 pixels wide: bit 7 of the first byte is the leftmost pixel.
  std::vector<uint8_t> p = {0, 10, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0b10000001, 0b01000000, 0, 0};
  DrawContext c(12, 2);
  c.set_clip({0, 0, 9, 2});
  draw_picture(c, p.data(), p.size(), {0, 0, 12, 2}, 0, 0);
  EXPECT_EQ(c.pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(c.pixel(1, 0), 0u);
  EXPECT_EQ(c.pixel(7, 0), 0xFFFFFFu);
  EXPECT_EQ(c.pixel(9, 0), 0u);  // outside the clip
}

// A 5 x 5 control picture with every slice 2 and pixels numbered by place.
std::vector<uint8_t> five_by_five() {
  std::vector<uint8_t> p(20, 0);
  write_be16(p.data(), 5);
  write_be16(p.data() + 2, 5);
  p[5] = 8;
  p[6] = 24;  // 25 colours
  p[12] = p[13] = p[14] = p[15] = 2;
  for (uint32_t i = 0; i < 25; ++i) p.insert(p.end(), {0, 0, 0, static_cast<uint8_t>(i + 1)});
  for (uint8_t y = 0; y < 5; ++y) {
    for (uint8_t x = 0; x < 5; ++x) p.push_back(static_cast<uint8_t>(y * 5 + x));
    p.insert(p.end(), 3, 0);
  }
  return p;
}

TEST(ControlPictures, StretchedBySlices) {
  std::vector<uint8_t> p = five_by_five();
  DrawContext c(100, 40);
  draw_control_picture(c, p.data(), p.size(), {0, 0, 100, 40});
  auto at = [&](int x, int y) { return static_cast<int>(c.pixel(x, y)) - 1; };  // the picture pixel's number
  // Corners unscaled.
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_EQ(at(1, 1), 6);
  EXPECT_EQ(at(98, 0), 3);
  EXPECT_EQ(at(99, 1), 9);
  EXPECT_EQ(at(0, 38), 15);
  EXPECT_EQ(at(99, 39), 24);
  // The middle column along the top and bottom bands, the middle row along
  // the sides.
  EXPECT_EQ(at(2, 0), 2);
  EXPECT_EQ(at(97, 1), 7);
  EXPECT_EQ(at(50, 39), 22);
  EXPECT_EQ(at(0, 2), 10);
  EXPECT_EQ(at(99, 37), 14);
  // The 96 x 36 centre is the middle pixel.
  for (int y = 2; y < 38; y += 7)
    for (int x = 2; x < 98; x += 5) ASSERT_EQ(at(x, y), 12) << x << "," << y;
}

TEST(Icons, SmallLargeAndFallbacks) {
  apply_appearance({});
  auto draw = [](unsigned id, int size) {
    DrawContext c(size, size);
    Rect t{0, 0, size, size};
    draw_icon(id, c, &t, 0, 0);
    int inked = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) inked += c.pixel(x, y) != 0;
    return inked;
  };
  EXPECT_GT(draw(40, 16), 0);
  EXPECT_GT(draw(40, 32), 0);
  // The large folder covers more than the small one could.
  EXPECT_GT(draw(40, 32), 16 * 16);
  EXPECT_EQ(draw(192, 32), 0);
  EXPECT_EQ(draw(5, 32), 0);  // no picture for id 5
  DrawContext c(16, 16);
  draw_icon(40, c, nullptr, 0, 0);  // no target: nothing
}

}  // namespace
}  // namespace vh
