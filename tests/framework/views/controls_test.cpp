// Labels (alignment by font number and font objects, stored names), names
// in their encoding, and the container's focus rules for Tab and drags.
#include "framework/views/controls.h"

#include <gtest/gtest.h>

#include "framework/views/container.h"
#include "framework/views/name_text.h"
#include "services/appearance.h"
#include "services/error.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

// The leftmost and rightmost columns holding a pixel of `ink`.
std::pair<int32_t, int32_t> ink_columns(const DrawContext& c, Colour ink) {
  int32_t left = c.width(), right = -1;
  for (int32_t y = 0; y < c.height(); ++y)
    for (int32_t x = 0; x < c.width(); ++x)
      if (c.pixel(x, y) == ink) left = std::min(left, x), right = std::max(right, x);
  return {left, right};
}

std::unique_ptr<DrawContext> draw_label(Label& l) {
  auto c = std::make_unique<DrawContext>(200, 20);
  c->set_colour(0xFFFFFF);
  c->fill_rect({0, 0, 200, 20});
  l.draw(*c, l.bounds, 0);
  return c;
}

TEST(Labels, AlignedAsTheirFontSays) {
  apply_appearance({});
  Colour ink = theme_colour(theme::kLabelText);
  auto label = make_label({0, 0, 200, 20}, creation::kVisible, "Right");
  label->font_number = 2;
  auto [l2, r2] = ink_columns(*draw_label(*label), ink);
  EXPECT_LT(l2, 3);  // font 2: left-aligned
  label->font_number = 3;
  auto [l3, r3] = ink_columns(*draw_label(*label), ink);
  EXPECT_GT(r3, 195);  // font 3: against the right edge
  EXPECT_GT(l3, 100);
  label->font_object = make_font_object(font_for_number(2), kAlignCentre);
  auto [lc, rc] = ink_columns(*draw_label(*label), ink);
  EXPECT_NEAR((lc + rc) / 2, 100, 3);  // a font object brings its own alignment
  EXPECT_THROW(make_font_object(font_for_number(2), 7), SError);
  label->font_object = FontObject{};  // no mark: not a font object
  DrawContext c(200, 20);
  EXPECT_THROW(label->draw(c, label->bounds, 0), SError);
}

TEST(Labels, StoredNamesAreDrawnInTheirEncoding) {
  apply_appearance({});
  Colour ink = theme_colour(theme::kLabelText);
  auto named = make_label({0, 0, 200, 20}, creation::kVisible, "");
  named->set_name("caf\xC3\xA9 \xCE\xA9", kNameRawBytes);
  auto plain = make_label({0, 0, 200, 20}, creation::kVisible, "caf\xE9 ?");
  auto a = draw_label(*named), b = draw_label(*plain);
  int same = 0, inked = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      if (b->pixel(x, y) == ink) ++inked;
      if (a->pixel(x, y) == b->pixel(x, y)) ++same;
    }
  EXPECT_GT(inked, 20);
  EXPECT_EQ(same, 200 * 20);
}

TEST(Names, ConvertedForDrawingAndForTheWindowSystem) {
  struct Case {
    const char* bytes;
    uint16_t encoding;
    const char* drawn;
    const char* utf8;
  } cases[] = {
      {"caf\xE9", kNameCp1252, "caf\xE9", "caf\xC3\xA9"},
      {"caf\xC3\xA9", kNameRawBytes, "caf\xE9", "caf\xC3\xA9"},
      {"\xE2\x82\xAC \xCE\xA9\xE6\x97\xA5", kNameRawBytes, "\x80 ??", "\xE2\x82\xAC \xCE\xA9\xE6\x97\xA5"},
      {"bad\xFF", kNameRawBytes, "bad?", "bad\xEF\xBF\xBD"},
      {"\xF0\x9F\x93\x81 x", kNameRawBytes, "? x", "\xF0\x9F\x93\x81 x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(name_for_drawing(c.bytes, c.encoding), c.drawn) << c.bytes;
    EXPECT_EQ(name_as_utf8(c.bytes, c.encoding), c.utf8) << c.bytes;
  }
  Font f = font_for_number(2);
  EXPECT_EQ(measure_name(f, "\xCE\xA9", kNameRawBytes), measure_text(f, "?"));
}

// A child that can take the focus and answers drags as told.
class Slot : public View {
 public:
  bool accepts = false;
  bool drag_enter(const MouseEvent& e) override {
    View::drag_enter(e);
    return accepts;
  }
  bool drag_over(const MouseEvent&) override { return accepts; }
};

struct FocusTest : ::testing::Test {
  std::unique_ptr<Container> root = make_container({0, 0, 100, 20}, creation::kVisible);
  std::vector<Slot*> slots;
  void SetUp() override {
    root->key_options = kTabMovesFocus;
    for (int i = 0; i < 4; ++i) {
      auto s = std::make_unique<Slot>();
      s->bounds = {i * 20, 0, i * 20 + 20, 20};
      s->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled | view_flag::kCanFocus;
      slots.push_back(static_cast<Slot*>(root->adopt(std::move(s))));
    }
    set_view_state(root.get(), view_flag::kWindowStateMask, kStateActive);
  }
  void tab(bool shift) {
    KeyEvent k;
    k.code = Key::kTab;
    k.character = '\t';
    if (shift) k.modifiers = Modifiers(Mod::kShift);
    root->key_down(k);
  }
};

TEST_F(FocusTest, TabWithNothingFocusedStartsAtAnEnd) {
  tab(true);
  EXPECT_EQ(root->focused(), slots[3]);  // Shift-Tab: the last child
  root->set_focused_child(nullptr);
  tab(false);
  EXPECT_EQ(root->focused(), slots[0]);  // Tab: the first
  tab(true);
  EXPECT_EQ(root->focused(), slots[3]);  // and back round
}

TEST_F(FocusTest, ARefusedDragTakesTheFocusAwayWhoeverHadIt) {
  slots[0]->accepts = true;
  root->set_focused_child(slots[0]);
  MouseEvent over;
  over.x = 50, over.y = 10;  // slots[2], which refuses
  EXPECT_FALSE(root->drag_enter(over));
  EXPECT_EQ(root->focused(), nullptr);
  over.x = 10;  // slots[0] accepts: the focus follows
  EXPECT_TRUE(root->drag_over(over));
  EXPECT_EQ(root->focused(), slots[0]);
  root->drag_leave(over);
}

}  // namespace
}  // namespace vh
