// The scroller: where its bars, strips and boxes go for each option, the
// position clamped to the content, and its bars used with the pointer
// (arrows, track, thumb, held arrows repeating).
#include "framework/lists/list_scroller.h"

#include <gtest/gtest.h>

#include "list_fixture.h"
#include "support/error_code.h"

namespace vh {
namespace {

using namespace scroller_option;

// Each case lays out a 200 x 100 frame, so every part's rectangle follows from the 3-pixel border,
// the 15-pixel bars and the strip sizes below. For example, a vertical bar takes x 182 to 197,
// which is 197 - 15.
TEST(ScrollerLayout, PartsFollowTheOptions) {
  // A 200 x 100 frame at (0, 0); the border is 3 pixels unless 0x080.
  Scroller::Strips strips{.header_height = 20, .left_width = 30, .box_height = 20, .box_width = 40};
  // Rects are left, top, right, bottom, and an empty {} means the part is absent. The header strip
  // pushes a boxed bar down by its 20 pixels, and the box width moves the horizontal bar's left
  // edge from 3 to 43.
  struct Case {
    const char* name;
    uint32_t options;
    Rect content, vbar, hbar, header, left, corner;
  } cases[] = {
      {"nothing", 0, {3, 3, 197, 97}, {}, {}, {}, {}, {}},
      {"no border", kNoBorder, {0, 0, 200, 100}, {}, {}, {}, {}, {}},
      {"vertical bar", kVerticalBar, {3, 3, 182, 97}, {182, 3, 197, 97}, {}, {}, {}, {}},
      {"horizontal bar", kHorizontalBar, {3, 3, 197, 82}, {}, {3, 82, 197, 97}, {}, {}, {}},
      {"both bars leave the corner", kVerticalBar | kHorizontalBar, {3, 3, 182, 82}, {182, 3, 197, 82},
       {3, 82, 182, 97}, {}, {}, {182, 82, 197, 97}},
      {"one bar keeping the corner free", kVerticalBar | kCornerFree, {3, 3, 182, 97}, {182, 3, 197, 82}, {}, {}, {},
       {182, 82, 197, 97}},
      {"header strip", kHeaderStrip | kVerticalBar, {3, 23, 182, 97}, {182, 3, 197, 97}, {}, {3, 3, 182, 23}, {}, {}},
      {"box above the bar", kHeaderStrip | kVerticalBar | kBoxAboveBar, {3, 23, 182, 97}, {182, 23, 197, 97}, {},
       {3, 3, 182, 23}, {}, {}},
      {"left strip", kLeftStrip, {33, 3, 197, 97}, {}, {}, {}, {3, 3, 33, 97}, {}},
      {"box left of the bar", kHorizontalBar | kBoxLeftOfBar, {3, 3, 197, 82}, {}, {43, 82, 197, 97}, {}, {}, {}},
      {"no bars at all", kNoBars | kVerticalBar | kHorizontalBar, {3, 3, 197, 97}, {}, {}, {}, {}, {}},
      {"no bars is ignored beside a strip", kNoBars | kVerticalBar | kHeaderStrip, {3, 23, 182, 97},
       {182, 3, 197, 97}, {}, {3, 3, 182, 23}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scroller s(c.options, strips);
    s.set_frame({0, 0, 200, 100});
    EXPECT_EQ(s.content(), c.content);
    EXPECT_EQ(s.vertical_bar(), c.vbar);
    EXPECT_EQ(s.horizontal_bar(), c.hbar);
    EXPECT_EQ(s.header_strip(), c.header);
    EXPECT_EQ(s.left_strip(), c.left);
    EXPECT_EQ(s.corner(), c.corner);
  }
}

TEST(ScrollerPosition, IsClampedToTheContentAndReportsMoves) {
  Scroller s(kVerticalBar | kHorizontalBar);
  // The content is 200 - 3 - 3 - 15 = 179 wide and 100 - 6 - 15 = 79 tall.
  s.set_frame({0, 0, 200, 100});  // content 179 x 79
  int moves = 0;
  s.moved = [&] { ++moves; };
  s.set_content_size(500, 1000);
  // The largest position is the content size less the view, here (321, 921).
  EXPECT_TRUE(s.scroll_to(9999, 9999));
  EXPECT_EQ(s.x(), 500 - 179);
  EXPECT_EQ(s.y(), 1000 - 79);
  // Returns false when the clamped position equals the current one, and moved is not called.
  EXPECT_FALSE(s.scroll_to(9999, 9999));
  EXPECT_TRUE(s.scroll_to(-5, -5));
  EXPECT_EQ(s.x(), 0);
  // Only the two calls that changed the position counted.
  EXPECT_EQ(moves, 2);
  s.scroll_to(0, 900);
  // The content of 100 x 50 now fits in 179 x 79, so the maximum is 0 and y is clamped to it.
  s.set_content_size(100, 50);  // the content shrank: back to the top
  EXPECT_EQ(s.y(), 0);
  // Rows 10 to 40 are already within the 79 visible pixels, so nothing moves.
  EXPECT_FALSE(s.reveal_vertically(10, 40));
  s.set_content_size(100, 1000);
  // A span below the view scrolls until its bottom meets the content's bottom.
  EXPECT_TRUE(s.reveal_vertically(500, 520));
  EXPECT_EQ(s.y(), 520 - 79);
  // A span above the view scrolls until its top meets the content's top.
  EXPECT_TRUE(s.reveal_vertically(100, 120));
  EXPECT_EQ(s.y(), 100);
  s.retire();
  EXPECT_EQ(test::error_code_of([&] { s.scroll_to(0, 0); }), err::kInvalidObject);
}

struct ScrollBarTest : test::ListWindow {
  ListView* list = nullptr;
  void SetUp() override {
    ListWindow::SetUp();
    // The rows are 18 pixels high, and the frame is 200 tall, so the content is 194.
    list = add(make_list({10, 10, 210, 210}, creation::kVisible, 1, kVerticalBar, 18, 0));
    // The scroll range is 1800 - 194 = 1606.
    list->set_row_count(100);  // 1800 pixels of rows in 194
  }
  Rect bar() { return list->scroller().vertical_bar(); }
  // The middle of the bar, so clicks hit the bar and never the rows.
  int32_t bar_x() { return (bar().left + bar().right) / 2; }
};

TEST_F(ScrollBarTest, ArrowsStepARowAndTheTrackAPage) {
  click({bar_x(), bar().bottom - 5});  // the down arrow
  EXPECT_EQ(list->scroller().y(), 18);
  click({bar_x(), bar().top + 5});  // the up arrow
  EXPECT_EQ(list->scroller().y(), 0);
  // A click on the track moves by one page, the content's height of 194.
  click({bar_x(), bar().bottom - 30});  // the track below the thumb
  EXPECT_EQ(list->scroller().y(), list->scroller().content().height());
  EXPECT_TRUE(list->rows().selection().empty());  // the bar selects nothing
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsUntilReleased) {
  press({bar_x(), bar().bottom - 5});
  EXPECT_EQ(list->scroller().y(), 18);
  // The loop runs the repeat timer: after its pause, a row every 50 ms.
  for (int i = 0; i < 20; ++i) layer.loop().run_once(true);
  int64_t held = list->scroller().y();
  // After 20 timer turns the arrow has stepped more than three rows.
  EXPECT_GT(held, 18 * 3);
  release({bar_x(), bar().bottom - 5});
  // Once released, no further loop turns or time move the position.
  for (int i = 0; i < 3; ++i) layer.loop().run_once(false);
  platform.advance(1000);
  layer.loop().run_once(false);
  EXPECT_EQ(list->scroller().y(), held);
}

TEST_F(ScrollBarTest, TheThumbFollowsThePointer) {
  // The track is taken as the bar less 15 pixels at each end for its arrows.
  Rect track{bar().left, bar().top + 15, bar().right, bar().bottom - 15};
  Point grab{bar_x(), track.top + 3};
  // Grabbing 3 pixels into the track lands on the thumb at the top.
  drag(grab, {bar_x(), track.bottom + 50}, 6);  // past the end: clamped
  EXPECT_EQ(list->scroller().y(), list->scroller().max_y());
  drag({bar_x(), track.bottom - 3}, {bar_x(), track.top - 40}, 6);
  EXPECT_EQ(list->scroller().y(), 0);
}

TEST_F(ScrollBarTest, AListThatFitsHasNothingToScroll) {
  // 5 rows are 90 pixels in 194, so max_y is 0, and neither the arrows nor the wheel can move.
  list->set_row_count(5);
  click({bar_x(), bar().bottom - 5});
  EXPECT_EQ(list->scroller().y(), 0);
  wheel({50, 50}, -120);
  EXPECT_EQ(list->scroller().y(), 0);
}

}  // namespace
}  // namespace vh
