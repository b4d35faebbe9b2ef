// The mouse across windows: a press belongs to its window until released,
// menus opened by a press take it over, popups dismissed by a press, the
// window-menu box, hovering and leaving, live resizing by the grip.
#include <gtest/gtest.h>

#include <string>

#include "framework/windows/frame_geometry.h"
#include "framework/windows/headless_platform.h"
#include "framework/windows/popup_menu.h"
#include "framework/windows/window.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "services/appearance.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

// Records the mouse events a view receives.
class MouseLog : public View {
 public:
  std::vector<std::string> seen;
  bool last_press_dismissed = false;
  void mouse_down(const MouseEvent& e) override {
    View::mouse_down(e);
    last_press_dismissed = e.dismissed_popup;
    seen.push_back("down");
  }
  void mouse_up(const MouseEvent& e) override {
    View::mouse_up(e);
    seen.push_back("up");
  }
  void mouse_enter(const MouseEvent& e) override {
    View::mouse_enter(e);
    seen.push_back("enter");
  }
  void mouse_leave(const MouseEvent& e) override {
    View::mouse_leave(e);
    seen.push_back("leave");
  }
};

struct PointerTest : ::testing::Test {
  HeadlessPlatform platform;
  WindowLayer layer{platform};
  std::vector<uint32_t> commands;

  void SetUp() override {
    apply_appearance({});
    layer.command_dispatcher = [this](Window*, const Notice& n) { commands.push_back(n.command); };
  }
  Window* open(const Rect& content, uint32_t style = window_style::kShowNow) {
    Window* w = layer.create_window(content, style, "W");
    w->set_root(make_container({0, 0, content.width(), content.height()}, creation::kVisible));
    return w;
  }
  Container* root(Window* w) { return static_cast<Container*>(w->root()); }
  template <typename V>
  V* add(Window* w, std::unique_ptr<V> v) {
    return static_cast<V*>(root(w)->adopt(std::move(v)));
  }
  MouseLog* add_log(Window* w, const Rect& r) {
    auto v = std::make_unique<MouseLog>();
    v->bounds = r;
    v->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled;
    return add(w, std::move(v));
  }
  // A screen point as the platform reports it for window `w`.
  Point in_frame_of(Window* w, Point screen) {
    return {screen.x - w->native.frame.left, screen.y - w->native.frame.top};
  }
  Point screen_of(Window* w, const View* v) {
    return w->content_to_screen({(v->bounds.left + v->bounds.right) / 2, (v->bounds.top + v->bounds.bottom) / 2});
  }
  void press_at(Window* reported, Point screen, uint8_t button = 1) {
    Point p = in_frame_of(reported, screen);
    platform.press(reported->native.handle, p.x, p.y, button);
  }
  void release_at(Window* reported, Point screen, uint8_t button = 1) {
    Point p = in_frame_of(reported, screen);
    platform.release(reported->native.handle, p.x, p.y, button);
  }
  void move_at(Window* reported, Point screen) {
    Point p = in_frame_of(reported, screen);
    platform.move(reported->native.handle, p.x, p.y);
  }
};

TEST_F(PointerTest, AReleaseReportedForAnotherWindowEndsThePressWhereThePointerIs) {
  Window* a = open({100, 100, 300, 200});
  Window* b = open({400, 100, 600, 200});
  PushButton* in_a = add(a, make_push_button({10, 10, 110, 40}, creation::kVisible, 1, "A"));
  PushButton* in_b = add(b, make_push_button({10, 10, 110, 40}, creation::kVisible, 2, "B"));
  // Pressed in A, released over A's button but reported for B.
  press_at(a, screen_of(a, in_a));
  release_at(b, screen_of(a, in_a));
  EXPECT_EQ(commands, std::vector<uint32_t>{1});
  // Pressed in A, released over B: A's button does nothing, and the press
  // is over.
  press_at(a, screen_of(a, in_a));
  release_at(b, screen_of(b, in_b));
  EXPECT_EQ(commands, std::vector<uint32_t>{1});
  EXPECT_EQ(layer.drag().kind, DragState::Kind::kNone);
  // B answers clicks.
  press_at(b, screen_of(b, in_b));
  release_at(b, screen_of(b, in_b));
  EXPECT_EQ(commands, (std::vector<uint32_t>{1, 2}));
}

TEST_F(PointerTest, AMenuOpenedByAPressTakesThePressOver) {
  Window* a = open({100, 100, 300, 200});
  Window* b = open({400, 100, 600, 200});
  Label* label = add(a, make_label({10, 10, 190, 30}, creation::kVisible, "Copy me"));
  PushButton* in_b = add(b, make_push_button({10, 10, 110, 40}, creation::kVisible, 2, "B"));
  Point at = screen_of(a, label);
  press_at(a, at, 2);
  ASSERT_TRUE(a->current_menu && a->current_menu->is_open());
  Window* menu = a->current_menu->window();
  EXPECT_EQ(menu->native.frame.left, at.x);  // at the pointer
  EXPECT_EQ(menu->native.frame.top, at.y);
  EXPECT_EQ(layer.drag().kind, DragState::Kind::kMenu);
  EXPECT_EQ(root(a)->holder(2), nullptr);  // the label's press has ended
  EXPECT_FALSE(label->flags & view_flag::kButton2);
  // Drag onto the item (moves reported for the label's window, as the
  // platform does while it holds the press) and release there.
  Point item{menu->native.frame.left + 20, menu->native.frame.top + 4 + 8};
  move_at(a, item);
  release_at(a, item, 2);
  EXPECT_EQ(platform.clipboard, "Copy me");
  EXPECT_FALSE(a->current_menu->is_open());
  // Every window answers clicks again.
  press_at(b, screen_of(b, in_b));
  release_at(b, screen_of(b, in_b));
  EXPECT_EQ(commands, std::vector<uint32_t>{2});
}

TEST_F(PointerTest, AMenuReleasedWhereItOpenedStaysOpenForAClick) {
  Window* a = open({100, 100, 300, 200});
  Label* label = add(a, make_label({10, 10, 190, 30}, creation::kVisible, "Copy me"));
  Point at = screen_of(a, label);
  press_at(a, at, 2);
  release_at(a, {at.x - 5, at.y - 5}, 2);  // above the menu
  ASSERT_TRUE(a->current_menu->is_open());
  Window* menu = a->current_menu->window();
  Point item{menu->native.frame.left + 20, menu->native.frame.top + 12};
  press_at(menu, item);
  release_at(menu, item);
  EXPECT_EQ(platform.clipboard, "Copy me");
}

TEST_F(PointerTest, ViewsLearnThatAPressDismissedAPopup) {
  Window* a = open({100, 100, 300, 200});
  Window* b = open({400, 100, 600, 200});
  MouseLog* log = add_log(b, {0, 0, 100, 50});
  Label* label = add(b, make_label({0, 60, 190, 80}, creation::kVisible, "Copy me"));
  PopupMenu menu;
  menu.add_item(MenuItem{1, "Item", 0, 0, 0, 0, false});
  menu.open(layer, {150, 300, 150, 300});
  press_at(b, screen_of(b, log));
  release_at(b, screen_of(b, log));
  EXPECT_TRUE(log->last_press_dismissed);
  EXPECT_FALSE(menu.is_open());
  press_at(b, screen_of(b, log));
  release_at(b, screen_of(b, log));
  EXPECT_FALSE(log->last_press_dismissed);
  // A label's right click that closed a menu opens none of its own.
  menu.open(layer, {150, 300, 150, 300});
  press_at(b, screen_of(b, label), 2);
  release_at(b, screen_of(b, label), 2);
  EXPECT_FALSE(b->current_menu && b->current_menu->is_open());
  (void)a;
}

TEST_F(PointerTest, TheWindowMenuBoxIsDrawnWhereItIsHitAndOpensAtThePointer) {
  Window* w = open({100, 100, 300, 200}, window_style::kShowNow | window_style::kMenuBox | window_style::kCloseBox);
  layer.loop().run_until([] { return false; });
  FrameLayout l = w->frame_layout();
  const FrameLayout::Box* box = l.box(FramePart::kMenuBox);
  ASSERT_NE(box, nullptr);
  const DrawContext* pic = platform.window(w->native.handle)->picture.get();
  Colour ink = theme_colour(theme::kTitleTextActive);
  for (int32_t x = 0; x < l.width; ++x) {
    bool hit = w->hit(x, 10) == FramePart::kMenuBox;
    EXPECT_EQ(hit, x >= 23 && x <= 61) << x;
    // The drawn box's outline is its left and right hit columns.
    if (x == 23 || x == 61) {
      EXPECT_EQ(pic->pixel(x, 10), ink) << x;
    }
  }
  EXPECT_LE(l.title_left, 66);
  Point pointer{w->native.frame.left + 55, w->native.frame.top + 12};
  press_at(w, pointer);
  ASSERT_TRUE(w->current_menu && w->current_menu->is_open());
  EXPECT_EQ(w->current_menu->window()->native.frame.left, pointer.x);
  EXPECT_EQ(w->current_menu->window()->native.frame.top, pointer.y);
  release_at(w, pointer);
}

TEST_F(PointerTest, LeavingAWindowEndsItsHover) {
  Window* a = open({100, 100, 300, 200});
  MouseLog* log = add_log(a, {0, 0, 100, 50});
  move_at(a, screen_of(a, log));
  EXPECT_EQ(log->seen, std::vector<std::string>{"enter"});
  EXPECT_EQ(layer.under_mouse(), a);
  platform.leave(a->native.handle);
  EXPECT_EQ(log->seen, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_FALSE(log->flags & view_flag::kMouseOver);
  EXPECT_FALSE(a->root()->flags & view_flag::kMouseOver);
  EXPECT_EQ(layer.under_mouse(), nullptr);
  // A press dragged out of the window and released outside ends the hover.
  move_at(a, screen_of(a, log));
  press_at(a, screen_of(a, log));
  platform.leave(a->native.handle);  // ignored while the press holds
  move_at(a, {900, 700});
  release_at(a, {900, 700});
  EXPECT_EQ(log->seen, (std::vector<std::string>{"enter", "leave", "enter", "down", "leave", "up"}));
  EXPECT_FALSE(log->flags & view_flag::kMouseOver);
  EXPECT_FALSE(a->root()->flags & view_flag::kMouseOver);
  EXPECT_EQ(layer.under_mouse(), nullptr);
}

TEST_F(PointerTest, TheGripResizesLiveWithItsCursor) {
  Window* w = open({100, 100, 300, 200}, window_style::kShowNow | window_style::kResizeGrip);
  Rect child{0, 0, 200, 100};
  auto stretch = std::make_unique<MouseLog>();
  stretch->bounds = child;
  stretch->options = 0x0C;  // right and bottom follow the window
  stretch->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled;
  MouseLog* v = add(w, std::move(stretch));
  Point grip{w->native.frame.right - 5, w->native.frame.bottom - 5};
  move_at(w, grip);
  EXPECT_EQ(platform.cursor, Cursor::kResizeDiagonal);
  press_at(w, grip);
  EXPECT_EQ(layer.drag().kind, DragState::Kind::kResize);
  move_at(w, {grip.x + 30, grip.y + 20});
  EXPECT_EQ(w->content_bounds().width(), 230);  // before the release
  EXPECT_EQ(w->content_bounds().height(), 120);
  EXPECT_EQ(v->bounds, (Rect{0, 0, 230, 120}));
  EXPECT_EQ(platform.window(w->native.handle)->frame, w->native.frame);
  // Reported for the window at its new size: still measured from the press.
  move_at(w, {grip.x + 50, grip.y + 10});
  release_at(w, {grip.x + 50, grip.y + 10});
  EXPECT_EQ(w->content_bounds().width(), 250);
  EXPECT_EQ(w->content_bounds().height(), 110);
  EXPECT_EQ(platform.cursor, Cursor::kResizeDiagonal);  // the pointer rests on the grip
  move_at(w, w->content_to_screen({50, 50}));
  EXPECT_EQ(platform.cursor, Cursor::kArrow);
  layer.loop().run_until([] { return false; });
  // The grip's ridges are drawn in its corner.
  const DrawContext* pic = platform.window(w->native.handle)->picture.get();
  int inked = 0;
  for (int32_t y = pic->height() - 21; y < pic->height(); ++y)
    for (int32_t x = pic->width() - 21; x < pic->width(); ++x)
      if (pic->pixel(x, y) == theme_colour(theme::kWindowBorder)) ++inked;
  EXPECT_GT(inked, 20);
}

TEST_F(PointerTest, MovingByTheTitleBarAndBoxesByTheirState) {
  Window* w = open({100, 100, 300, 200}, window_style::kShowNow | window_style::kCloseBox);
  w->close_command = 77;
  Point title{w->native.frame.left + 100, w->native.frame.top + 10};
  press_at(w, title);
  EXPECT_EQ(layer.drag().kind, DragState::Kind::kMove);
  Rect before = w->native.frame;
  move_at(w, {title.x + 40, title.y + 30});
  release_at(w, {title.x + 40, title.y + 30});
  EXPECT_EQ(w->native.frame, before.offset(40, 30));
  // The platform may drop the last move before the release (SDL drops a
  // move whose point in the window is unchanged, and a window dragged by
  // its title keeps the pointer at one point of it): the release counts.
  Point again{w->native.frame.left + 100, w->native.frame.top + 10};
  press_at(w, again);
  move_at(w, {again.x - 10, again.y + 5});
  release_at(w, {again.x - 20, again.y + 10});
  EXPECT_EQ(w->native.frame, before.offset(20, 40));
  Point close{w->native.frame.left + 10, w->native.frame.top + 10};
  press_at(w, close);
  EXPECT_EQ(layer.drag().kind, DragState::Kind::kBox);
  EXPECT_TRUE(w->pressed_inside);
  release_at(w, close);
  EXPECT_EQ(commands, std::vector<uint32_t>{77});
}

TEST_F(PointerTest, LongMenusFitTheScreenAndScroll) {
  platform.areas = {{0, 0, 800, 300}};
  PopupMenu menu;
  for (int i = 0; i < 50; ++i) menu.add_item(MenuItem{static_cast<uint32_t>(100 + i), "Item " + std::to_string(i), 0, 0, 0, 0, false});
  menu.open(layer, {100, 250, 100, 250});
  Window* w = menu.window();
  Rect f = w->native.frame;
  EXPECT_GE(f.top, 10);
  EXPECT_LE(f.bottom, 290);
  EXPECT_LT(menu.rows_shown(), 50u);
  EXPECT_EQ(f.height(), static_cast<int32_t>(menu.rows_shown() + 2) * 16 + 8);  // an arrow row at each end
  // The keys scroll to keep the highlighted item in view.
  for (size_t i = 0; i < menu.rows_shown() + 3; ++i) platform.key(w->native.handle, code_of(Key::kDown));
  EXPECT_EQ(menu.first_shown(), 3u);
  // The wheel scrolls, within the ends.
  PlatformEvent wheel = platform_mouse(PlatformEvent::kWheel, w->native.handle, 20, 30);
  wheel.wheel = 120;
  for (int i = 0; i < 5; ++i) platform.send(wheel);
  EXPECT_EQ(menu.first_shown(), 0u);
  wheel.wheel = -120;
  for (int i = 0; i < 40; ++i) platform.send(wheel);
  EXPECT_EQ(menu.first_shown(), 50u - menu.rows_shown());
  // Resting on the top arrow row scrolls up, one row per tick.
  platform.move(w->native.handle, 20, 4 + 8);
  size_t before = menu.first_shown();
  layer.loop().run_until([&] { return menu.first_shown() + 4 <= before; });
  EXPECT_EQ(menu.first_shown() + 4, before);
  // The item under a release is the shown one.
  platform.move(w->native.handle, 20, 4 + 16 + 8);  // the first item row
  size_t first = menu.first_shown();
  std::vector<uint32_t> chosen;
  menu.handler = [&](PopupMenu*, const Notice& n) { chosen.push_back(n.command); };
  platform.press(w->native.handle, 20, 4 + 16 + 8);
  platform.release(w->native.handle, 20, 4 + 16 + 8);
  EXPECT_EQ(chosen, std::vector<uint32_t>{static_cast<uint32_t>(100 + first)});
}

TEST_F(PointerTest, MenusBelowAnAnchorGoAboveWhenThereIsNoRoomBelow) {
  platform.areas = {{0, 0, 800, 600}};
  PopupMenu menu;
  for (int i = 0; i < 5; ++i) menu.add_item(MenuItem{1, "Item", 0, 0, 0, 0, false});
  menu.open(layer, {100, 560, 160, 580});
  EXPECT_EQ(menu.window()->native.frame.bottom, 560);  // above the anchor
  menu.open(layer, {100, 100, 160, 120});
  EXPECT_EQ(menu.window()->native.frame.top, 120);  // below it, as asked
  menu.close();
}

TEST_F(PointerTest, ViewRectanglesOnTheScreen) {
  Window* w = open({100, 100, 300, 200});
  auto inner = make_container({20, 10, 120, 60}, creation::kVisible);
  Container* box = static_cast<Container*>(root(w)->adopt(std::move(inner)));
  auto v = std::make_unique<MouseLog>();
  v->bounds = {5, 6, 45, 26};
  v->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled;
  View* leaf = box->adopt(std::move(v));
  Point content = w->content_to_screen({0, 0});
  EXPECT_EQ(view_rect_on_screen(*leaf, leaf->bounds),
            (Rect{content.x + 25, content.y + 16, content.x + 65, content.y + 36}));
  MouseLog orphan;
  EXPECT_TRUE(view_rect_on_screen(orphan, {0, 0, 5, 5}).empty());
}

}  // namespace
}  // namespace vh
