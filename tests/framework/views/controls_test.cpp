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
  // Drawn from a system font, not as the mark (text_layout_test.cpp).
  EXPECT_NE(measure_name(f, "\xCE\xA9", kNameRawBytes), measure_text(f, "?"));
}

// What is drawn for names holding characters that would not show as
// themselves: control characters (a carriage return vanished, or cut a
// label's line) and the direction controls.
TEST(Names, ControlsAndDirectionControlsAreDrawnAsMarks) {
  const char* fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    uint16_t encoding;
    std::string drawn;
    std::string utf8;
    std::string measured = {};  // when not `drawn`
  } cases[] = {
      {"one\rtwo", kNameCp1252, "one?two", std::string("one") + fffd + "two"},
      {"one\rtwo", kNameRawBytes, "one?two", std::string("one") + fffd + "two"},
      {"line\nfeed\t", kNameCp1252, "line?feed?", std::string("line") + fffd + "feed" + fffd},
      {std::string("nul\0del\x7F", 8), kNameCp1252, "nul?del?", std::string("nul") + fffd + "del" + fffd},
      {"c1\xC2\x85", kNameRawBytes, "c1?", std::string("c1") + fffd},
      {"invoice\xE2\x80\xAE" "fdp.exe", kNameRawBytes, "invoice?fdp.exe", std::string("invoice") + fffd + "fdp.exe"},
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", kNameRawBytes, "????",
       std::string(fffd) + fffd + fffd + fffd},
      {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", kNameRawBytes, "????",
       std::string(fffd) + fffd + fffd + fffd},
      {"l\xE2\x80\x8Er\xE2\x80\x8F\xD8\x9C", kNameRawBytes, "l?r??", std::string("l") + fffd + "r" + fffd + fffd},
      // Ordinary characters stay themselves.
      {"caf\xE9 \x80", kNameCp1252, "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
      // A joiner with nothing to join takes no room.
      {"\xE2\x80\xA6\xE2\x80\x8D", kNameRawBytes, "\x85?", "\xE2\x80\xA6\xE2\x80\x8D", "\x85"},
  };
  Font f = font_for_number(2);
  for (const Case& c : cases) {
    EXPECT_EQ(name_for_drawing(c.bytes, c.encoding), c.drawn) << c.bytes;
    EXPECT_EQ(name_as_utf8(c.bytes, c.encoding), c.utf8) << c.bytes;
    EXPECT_EQ(measure_name(f, c.bytes, c.encoding), measure_text(f, c.measured.empty() ? c.drawn : c.measured))
        << c.bytes;
  }
  // A label showing a name keeps it on one line, the carriage return drawn
  // as the mark; a label's own text still breaks at one.
  apply_appearance({});
  auto draw = [](Label& l) {
    auto c = std::make_unique<DrawContext>(200, 40);
    c->set_colour(0xFFFFFF);
    c->fill_rect({0, 0, 200, 40});
    l.draw(*c, l.bounds, 0);
    return c;
  };
  auto named = make_label({0, 0, 200, 40}, creation::kVisible, "");
  named->set_name("one\rtwo", kNameCp1252);
  auto marked = make_label({0, 0, 200, 40}, creation::kVisible, "one?two");
  auto broken = make_label({0, 0, 200, 40}, creation::kVisible, "one\rtwo");
  auto a = draw(*named), b = draw(*marked), c = draw(*broken);
  int same_as_marked = 0, same_as_broken = 0;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 200; ++x) {
      same_as_marked += a->pixel(x, y) == b->pixel(x, y);
      same_as_broken += a->pixel(x, y) == c->pixel(x, y);
    }
  EXPECT_EQ(same_as_marked, 200 * 40);
  EXPECT_LT(same_as_broken, 200 * 40);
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
