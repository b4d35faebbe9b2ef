// Dragging a window's frame: its edges, corners and grip resize it within
// its size limits, its title bar moves it, and wherever a drag, a saved
// frame, a zoom or a change of monitors takes it, its title bar stays
// within reach on a work area.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/windows/frame_geometry.h"
#include "framework/windows/headless_platform.h"
#include "framework/windows/window.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"

namespace vh {
namespace {

std::string text(const Rect& r) {
  return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
}

struct FrameDragTest : ::testing::Test {
  HeadlessPlatform platform;  // one monitor, 1280 by 800
  WindowLayer layer{platform};
  std::vector<uint32_t> commands;

  void SetUp() override {
    layer.command_dispatcher = [this](Window*, const Notice& n) { commands.push_back(n.command); };
  }
  // A resizable window whose frame is {194, 178, 606, 506} (412 by 328),
  // its content from 100 by 80 to 700 by 500.
  Window* open(uint32_t style = window_style::kResizeGrip | window_style::kCloseBox | window_style::kZoomBox) {
    Window* w = layer.create_window({200, 200, 600, 500}, window_style::kShowNow | style, "W");
    w->set_root(make_container({0, 0, 400, 300}, creation::kVisible));
    w->set_size_limits(100, 80, 700, 500);
    w->close_command = 77;
    return w;
  }
  // Pointer input at points of the screen, reported for the window at its
  // frame of the moment, as the window system does.
  void send(Window* w, PlatformEvent::Type type, Point screen, uint8_t button = 1) {
    platform.send(platform_mouse(type, w->native.handle, screen.x - w->native.frame.left,
                                 screen.y - w->native.frame.top, button));
  }
};

TEST_F(FrameDragTest, EdgesCornersGripAndTitleBarByATableOfDrags) {
  struct Case {
    const char* what;
    Point at;       // the press, from the frame's top-left (-1: from its right or bottom)
    Point by;       // how far the pointer goes
    Rect frame;     // the frame after the drag
  };
  constexpr int32_t R = -1;  // stands for "from the right" / "from the bottom"
  const Case cases[] = {
      {"right edge", {R - 1, 160}, {50, 30}, {194, 178, 656, 506}},
      {"left edge", {1, 160}, {-40, 10}, {154, 178, 606, 506}},
      {"bottom edge", {200, R - 1}, {10, 60}, {194, 178, 606, 566}},
      {"top edge", {200, 1}, {10, -30}, {194, 148, 606, 506}},
      {"top-left corner", {1, 1}, {-20, -20}, {174, 158, 606, 506}},
      {"top edge near the left corner", {10, 1}, {-10, -10}, {184, 168, 606, 506}},
      {"left edge near the top corner", {1, 12}, {-10, -10}, {184, 168, 606, 506}},
      {"top-right corner", {R, 2}, {20, -10}, {194, 168, 626, 506}},
      {"bottom-left corner", {2, R}, {-20, 20}, {174, 178, 606, 526}},
      {"grip", {R - 10, R - 10}, {20, 20}, {194, 178, 626, 526}},
      {"right edge to the least width", {R - 1, 160}, {-1000, 0}, {194, 178, 306, 506}},
      {"left edge to the greatest width", {1, 160}, {-1000, 0}, {-106, 178, 606, 506}},
      {"bottom edge to the least height", {200, R - 1}, {0, -1000}, {194, 178, 606, 286}},
      {"top edge above the screen", {200, 1}, {0, -500}, {194, 0, 606, 506}},
      {"title bar", {100, 10}, {40, 30}, {234, 208, 646, 536}},
      {"title bar above the screen", {100, 10}, {0, -500}, {194, 0, 606, 328}},
      {"title bar below the screen", {100, 10}, {0, 1000}, {194, 778, 606, 1106}},
      {"title bar off the left", {100, 10}, {-2000, 0}, {-372, 178, 40, 506}},
      {"title bar off the right", {100, 10}, {2000, 0}, {1240, 178, 1652, 506}},
      {"title bar off the top-left corner", {100, 10}, {-2000, -2000}, {-372, 0, 40, 328}},
      {"top edge over the close box", {5, 1}, {-10, -10}, {184, 168, 606, 506}},
      {"close box over the left edge's band", {3, 10}, {30, 30}, {194, 178, 606, 506}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window* w = open();
    const Rect start = w->native.frame;
    ASSERT_EQ(start, (Rect{194, 178, 606, 506}));
    Point at{start.left + (c.at.x < 0 ? start.width() + c.at.x : c.at.x),
             start.top + (c.at.y < 0 ? start.height() + c.at.y : c.at.y)};
    Point to{at.x + c.by.x, at.y + c.by.y};
    send(w, PlatformEvent::kMouseDown, at);
    send(w, PlatformEvent::kMouseMove, {at.x + c.by.x / 2, at.y + c.by.y / 2});
    send(w, PlatformEvent::kMouseMove, to);
    EXPECT_EQ(text(w->native.frame), text(c.frame)) << "while dragging";
    send(w, PlatformEvent::kMouseUp, to);
    EXPECT_EQ(text(w->native.frame), text(c.frame));
    EXPECT_EQ(platform.window(w->native.handle)->frame, w->native.frame);
    EXPECT_EQ(layer.drag().kind, DragState::Kind::kNone);
    layer.destroy_window(w);
  }
  EXPECT_TRUE(commands.empty());  // the close box was released outside it
}

TEST_F(FrameDragTest, TheCursorShowsWhatAPressThereWouldDo) {
  Window* w = open();
  Window* fixed = layer.create_window({700, 200, 900, 300}, window_style::kShowNow | window_style::kCloseBox, "F");
  struct Case {
    Window* window;
    Point at;  // from the frame's top-left
    Cursor cursor;
  } cases[] = {
      {w, {1, 100}, Cursor::kResizeSideways},        {w, {410, 100}, Cursor::kResizeSideways},
      {w, {200, 1}, Cursor::kResizeUpDown},          {w, {200, 326}, Cursor::kResizeUpDown},
      {w, {1, 1}, Cursor::kResizeDiagonal},          {w, {408, 325}, Cursor::kResizeDiagonal},
      {w, {410, 1}, Cursor::kResizeOtherDiagonal},   {w, {1, 326}, Cursor::kResizeOtherDiagonal},
      {w, {5, 5}, Cursor::kArrow},                   // the close box
      {w, {200, 10}, Cursor::kArrow},                // the title bar
      {w, {5, 100}, Cursor::kArrow},                 // the border inside the band
      {w, {200, 100}, Cursor::kArrow},               // the content
      {fixed, {1, 50}, Cursor::kArrow},              // a window without a grip is not resized
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    platform.move(c.window->native.handle, c.at.x, c.at.y);
    EXPECT_EQ(platform.cursor, c.cursor);
  }
  // Pressing there shows it too while the drag lasts; the release puts the
  // arrow back once the pointer is off the edges.
  platform.move(w->native.handle, 200, 100);
  platform.move(w->native.handle, 410, 100);
  platform.press(w->native.handle, 410, 100);
  EXPECT_EQ(layer.drag().kind, DragState::Kind::kResize);
  platform.move(w->native.handle, 300, 100);
  EXPECT_EQ(platform.cursor, Cursor::kResizeSideways);
  platform.release(w->native.handle, 300, 100);
  EXPECT_EQ(w->native.frame.width(), 302);
  EXPECT_EQ(platform.cursor, Cursor::kResizeSideways);  // the pointer rests on the edge
  platform.move(w->native.handle, 150, 100);
  EXPECT_EQ(platform.cursor, Cursor::kArrow);
  // The border of a window that cannot be resized still moves it.
  Rect before = fixed->native.frame;
  platform.press(fixed->native.handle, 1, 50);
  platform.release(fixed->native.handle, 31, 70);
  EXPECT_EQ(fixed->native.frame, before.offset(30, 20));
}

TEST_F(FrameDragTest, TheTitleBarStaysWithinReachWhateverPutsTheWindowThere) {
  platform.areas = {{0, 0, 1920, 1080}};
  Window* w = open();
  // Zooming grows the window to most of the screen; a right click on the
  // zoom box puts back the frame it had.
  w->box_handler = [](Window* window, uint32_t, int which) {
    if (which == 0) window->set_content_bounds({50, 50, 750, 550});
  };
  w->set_content_bounds({1500, 900, 1800, 1000});
  Rect low_right = w->native.frame;
  Point zoom{low_right.width() - 30, 10};
  platform.press(w->native.handle, zoom.x, zoom.y);
  platform.release(w->native.handle, zoom.x, zoom.y);
  EXPECT_EQ(w->native.frame.left, 44);
  ASSERT_EQ(w->native.zoom_frame, low_right);

  Window* other = open();
  other->set_content_bounds({1600, 950, 1800, 1050});
  // The monitor becomes smaller.
  platform.areas = {{0, 0, 1024, 768}};
  PlatformEvent changed;
  changed.type = PlatformEvent::kScreenChanged;
  platform.send(changed);
  struct Check {
    const char* what;
    std::function<void()> act;
  } checks[] = {
      {"after the change of monitors", [] {}},
      {"after the zoom box puts the old frame back",
       [&] {
         platform.press(w->native.handle, w->native.frame.width() - 30, 10, 2);
         platform.release(w->native.handle, w->native.frame.width() - 30, 10, 2);
         EXPECT_EQ(w->native.frame.width(), low_right.width());  // its size whole
       }},
      {"after a saved frame from a larger screen", [&] { layer.restore_frame(w, {1700, 1000, 1900, 1070}); }},
      {"after a program moves it", [&] { w->set_content_bounds({-900, -700, -600, -500}); }},
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(c.what);
    c.act();
    for (Window* win : {w, other}) {
      Rect f = win->native.frame;
      EXPECT_GE(f.top, 0);
      EXPECT_LE(f.top + frame_metric::kTitleHeight, 768);
      EXPECT_GE(std::min(f.right, 1024) - std::max(f.left, 0), frame_metric::kTitleReach) << text(f);
      EXPECT_EQ(platform.window(win->native.handle)->frame, f);
    }
  }
}

TEST_F(FrameDragTest, OnTwoMonitorsTheNearestWorkAreaHoldsTheTitleBar) {
  platform.areas = {{0, 0, 1280, 800}, {1280, 100, 2560, 900}};
  Window* w = open();
  Point title{w->native.frame.left + 100, w->native.frame.top + 10};
  // Onto the second monitor, whose top is lower: the title bar stays below it.
  platform.press(w->native.handle, 100, 10);
  send(w, PlatformEvent::kMouseUp, {title.x + 1500, title.y - 150});
  EXPECT_EQ(text(w->native.frame), text({1694, 100, 2106, 428}));
  // Straddling the two, left of their boundary: on the first.
  w->set_content_bounds({1100, 22, 1500, 322});
  EXPECT_EQ(text(w->native.frame), text({1094, 0, 1506, 328}));
}

}  // namespace
}  // namespace vh
