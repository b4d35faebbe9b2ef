// Views and windows on the headless back end: scripted input by view,
// checked by the commands that arrive and the pixels presented.
#include "framework/windows/window.h"

#include <gtest/gtest.h>

#include "tests/framework/windows/control_pictures.h"

#include <cstring>
#include <functional>

#include "framework/windows/alert.h"
#include "framework/windows/headless_platform.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/resource_container.h"
#include "services/appearance.h"

namespace vh {
namespace {

// A view that fills itself with one colour and can take the focus.
class Swatch : public View {
 public:
  // The colour is set once here and drawn by draw(); tests change nothing after construction.
  explicit Swatch(Colour c) : colour(c) {}
  Colour colour;
  // Counts every key_down the view receives, so a test can tell whether a key reached this view or
  // was taken before it.
  int keys = 0;
  // Fills the whole bounds, whatever the damaged rectangle is, so any presented pixel inside a
  // swatch shows which swatch painted there last.
  void draw(DrawContext& ctx, const Rect&, uint32_t) override {
    ctx.set_colour(colour);
    ctx.fill_rect(bounds);
  }
  void key_down(const KeyEvent&) override { ++keys; }
};

// Builds a visible, enabled swatch whose window-state bits start as kWindowHidden. The caller's id
// is stored as given; tests pass characters such as 'a' only to tell the views apart. Pass
// focusable = false to leave out kCanFocus.
std::unique_ptr<Swatch> swatch(const Rect& r, Colour c, uint32_t id, bool focusable = true) {
  auto s = std::make_unique<Swatch>(c);
  s->bounds = r;
  s->id = id;
  s->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled |
             (focusable ? view_flag::kCanFocus : 0);
  return s;
}

// Each test gets one 400 by 300 window with a close box and a 300 by 200 root container. The
// command of every notice the layer dispatches is appended to commands, in arrival order.
class WindowTest : public ::testing::Test {
 protected:
  // The platform is declared first because members are built in declaration order and layer takes
  // the platform when it is constructed.
  HeadlessPlatform platform;
  WindowLayer layer{platform};
  std::vector<uint32_t> commands;
  Window* window = nullptr;
  Container* root = nullptr;

  void SetUp() override {
    // Starts from empty appearance data, so frame sizes and colours do not depend on what an
    // earlier test applied.
    apply_appearance({});
    // Every notice the layer dispatches is recorded by its command only; the window it came from
    // is ignored.
    layer.command_dispatcher = [this](Window*, const Notice& n) { commands.push_back(n.command); };
    window = layer.create_window({100, 100, 400, 300}, window_style::kCloseBox, "Test");
    auto r = make_container({0, 0, 300, 200}, creation::kVisible);
    root = r.get();
    window->set_root(std::move(r));
    // This is the command that the close box and Control-W produce in the tests below.
    window->close_command = 77;
  }
  void show() {
    window->show(true);
    settle();
  }
  // The predicate never reports done, so the loop decides when the run ends. Tests call this so
  // pending showing and painting happen before they read state or pixels.
  void settle() { layer.loop().run_until([] { return false; }); }
  // A point inside a view, in frame coordinates.
  Point frame_point(View* v, int dx = 0, int dy = 0) {
    // Takes the centre of the view's bounds (parent coordinates) plus the offset and converts it
    // to window content coordinates. For a button at {10,10,110,40} with dx 200 this gives
    // (260,25) before insets.
    Point p = v->parent->to_window({(v->bounds.left + v->bounds.right) / 2 + dx, (v->bounds.top + v->bounds.bottom) / 2 + dy});
    // The platform reports mouse positions relative to the frame, so the content point is shifted
    // by the frame's left and top insets.
    return {p.x + window->native.insets.left, p.y + window->native.insets.top};
  }
  // Presses and releases at one point with no move between them, which is the simplest click a
  // control can accept.
  void click(View* v) {
    Point p = frame_point(v);
    platform.press(window->native.handle, p.x, p.y);
    platform.release(window->native.handle, p.x, p.y);
  }
  // Reads the picture last presented to the platform, not the window's own drawing. A change
  // therefore shows here only after painting has run.
  Colour shown_pixel(Point content) {
    const DrawContext* pic = platform.window(window->native.handle)->picture.get();
    return pic->pixel(content.x + window->native.insets.left, content.y + window->native.insets.top);
  }
};

// Checks that the later of two overlapping children gets both the click and the top layer of
// paint.
TEST_F(WindowTest, OverlappingChildrenLaterOnTopAndClicked) {
  root->adopt(make_push_button({10, 10, 110, 40}, creation::kVisible, 1, "Under"));
  root->adopt(make_push_button({60, 20, 160, 50}, creation::kVisible, 2, "Over"));
  root->adopt(swatch({200, 100, 260, 160}, 0x0000FF, 0));
  root->adopt(swatch({230, 130, 290, 190}, 0x00FF00, 0));
  show();
  // (80,30) lies inside "Under" {10,10,110,40} and inside "Over" {60,20,160,50}. Only command 2
  // arriving shows that the later child won the hit.
  Point overlap{80, 30};
  Point frame{overlap.x + window->native.insets.left, overlap.y + window->native.insets.top};
  platform.press(window->native.handle, frame.x, frame.y);
  platform.release(window->native.handle, frame.x, frame.y);
  EXPECT_EQ(commands, std::vector<uint32_t>{2});
  // Lets the repaint that follows press and release reach the presented picture before the pixels
  // are read.
  settle();
  // (240,140) lies in both the blue {200,100,260,160} and the green {230,130,290,190} swatch.
  EXPECT_EQ(shown_pixel({240, 140}), 0x00FF00u);  // the later swatch is on top
  // (205,105) lies only in the blue swatch, so it stays blue whatever the order.
  EXPECT_EQ(shown_pixel({205, 105}), 0x0000FFu);
}

// Checks that the highlight follows the pointer while the button is held, and that a command is
// sent only when the release lands inside.
TEST_F(WindowTest, ButtonsPressDragOffAndBack) {
  PushButton* b = static_cast<PushButton*>(root->adopt(make_push_button({10, 10, 110, 40}, creation::kVisible, 5, "OK")));
  show();
  EXPECT_FALSE(b->dimmed());
  NativeHandle h = window->native.handle;
  // in is the button's centre. out is 200 pixels to its right, past the button's right edge at
  // 110.
  Point in = frame_point(b), out = frame_point(b, 200, 0);
  platform.press(h, in.x, in.y);
  EXPECT_TRUE(b->highlighted());
  platform.move(h, out.x, out.y);
  EXPECT_FALSE(b->highlighted());
  platform.move(h, in.x, in.y);
  EXPECT_TRUE(b->highlighted());
  // Releasing inside after coming back counts as a click, even though the pointer left the button
  // in between.
  platform.release(h, in.x, in.y);
  EXPECT_EQ(commands, std::vector<uint32_t>{5});
  // Released outside: no command.
  platform.press(h, in.x, in.y);
  platform.move(h, out.x, out.y);
  platform.release(h, out.x, out.y);
  EXPECT_EQ(commands.size(), 1u);
  EXPECT_FALSE(b->highlighted());
  // A disabled button is dimmed and does nothing.
  set_view_state(b, view_flag::kEnabled, 0);
  EXPECT_TRUE(b->dimmed());
  click(b);
  EXPECT_EQ(commands.size(), 1u);
}

// Of the four swatches, b is disabled and c is hidden, so Tab cycles over a and d only.
TEST_F(WindowTest, TabWrapsOverDisabledAndHiddenChildren) {
  root->key_options = kTabMovesFocus;
  Swatch* a = static_cast<Swatch*>(root->adopt(swatch({0, 0, 10, 10}, 1, 'a')));
  Swatch* off = static_cast<Swatch*>(root->adopt(swatch({20, 0, 30, 10}, 2, 'b')));
  Swatch* hidden = static_cast<Swatch*>(root->adopt(swatch({40, 0, 50, 10}, 3, 'c')));
  Swatch* d = static_cast<Swatch*>(root->adopt(swatch({60, 0, 70, 10}, 4, 'd')));
  set_view_state(off, view_flag::kEnabled, 0);
  set_view_state(hidden, view_flag::kVisible, 0);
  show();
  NativeHandle h = window->native.handle;
  // With no focused child yet, the first Tab goes to the first child that can take focus.
  platform.key(h, code_of(Key::kTab));
  EXPECT_EQ(root->focused(), a);
  platform.key(h, code_of(Key::kTab));
  // The second Tab skips the disabled and the hidden swatch.
  EXPECT_EQ(root->focused(), d);
  platform.key(h, code_of(Key::kTab));
  EXPECT_EQ(root->focused(), a);  // wrapped
  // Shift-Tab from a, the first candidate, wraps backwards to d, the last.
  platform.key(h, code_of(Key::kTab), Modifiers(Mod::kShift));
  EXPECT_EQ(root->focused(), d);
  // The focused child reports the active state and the others the inactive state, once the window
  // is shown.
  EXPECT_EQ(d->window_state(), kStateActive);
  EXPECT_EQ(a->window_state(), kStateInactive);
  platform.key(h, 'X');
  EXPECT_EQ(d->keys, 1);  // other keys go to the focused child
}

// Checks how Enter, Return, Escape and Command-period become the default or cancel command,
// depending on default_command and key_options.
TEST_F(WindowTest, DefaultAndCancelCommands) {
  Swatch* focus = static_cast<Swatch*>(root->adopt(swatch({0, 0, 10, 10}, 1, 'f')));
  show();
  // Focus is set directly, since the root has no Tab option here.
  root->set_focused_child(focus);
  NativeHandle h = window->native.handle;
  platform.key(h, code_of(Key::kKeypadEnter));  // default 0: to the focused child
  EXPECT_EQ(focus->keys, 1);
  // From here Keypad Enter gives command 10 instead of reaching the child.
  root->default_command = 10;
  root->cancel_command = 11;
  platform.key(h, code_of(Key::kKeypadEnter));
  platform.key(h, code_of(Key::kReturn));  // without the option Return goes to the child
  EXPECT_EQ(focus->keys, 2);
  // With kReturnTriggersDefault, Return gives the default command just as Keypad Enter does.
  root->key_options = kReturnTriggersDefault;
  platform.key(h, code_of(Key::kReturn));
  platform.key(h, code_of(Key::kEscape));
  // The fourth argument is the character the key produces; with Command held, '.' leads to the
  // cancel command.
  platform.key(h, 104, Modifiers(Mod::kCommand), '.');
  // The two 10s come from Keypad Enter at 159 and Return at 163. The two 11s come from Escape and
  // Command-period.
  EXPECT_EQ(commands, (std::vector<uint32_t>{10, 10, 11, 11}));
  platform.key(h, 87, Modifiers(Mod::kControl));  // Control-W: the close command
  EXPECT_EQ(commands.back(), 77u);
}

// Checks how the window-state bits combine, and that invalidation records damage only for a shown
// window and a visible view.
TEST_F(WindowTest, WindowStateBitsAndInvalidation) {
  Swatch* v = static_cast<Swatch*>(root->adopt(swatch({0, 0, 10, 10}, 1, 'v')));
  // Writes the whole window-state field at once through kWindowStateMask.
  set_view_state(v, view_flag::kWindowStateMask, view_flag::kWindowHidden | view_flag::kWindowShown | view_flag::kActive);
  EXPECT_EQ(v->window_state(), kStateHidden);
  set_view_state(v, view_flag::kWindowStateMask, view_flag::kActive);
  EXPECT_EQ(v->window_state(), 0);  // 4 without 2 stays clear
  set_view_state(v, view_flag::kWindowStateMask, kStateHidden);
  // has_pending is cleared first, so the check below sees only what this invalidate adds.
  window->native.has_pending = false;
  v->invalidate();
  EXPECT_FALSE(window->native.has_pending);  // window not shown: nothing
  show();
  // Showing the window updates the child's state bits as well.
  EXPECT_EQ(v->window_state(), kStateInactive);  // the root is active, v is not focused
  window->native.has_pending = false;
  set_view_state(v, view_flag::kVisible, 0);
  v->invalidate();
  EXPECT_FALSE(window->native.has_pending);  // not visible: nothing
  set_view_state(v, view_flag::kVisible, view_flag::kVisible);
  v->invalidate();
  EXPECT_TRUE(window->native.has_pending);
  // The pending damage is the view's bounds in content coordinates; the root sits at 0,0 and so
  // adds no offset.
  EXPECT_EQ(window->native.pending, (Rect{0, 0, 10, 10}));
}

// Checks that the close box tracks the press, like a button, and acts only when released inside
// it.
TEST_F(WindowTest, CloseBoxActsOnlyWhenReleasedInside) {
  show();
  NativeHandle h = window->native.handle;
  // (10,10) in frame coordinates lies within the close box, which covers x 3 to 18 in the geometry
  // test below.
  EXPECT_EQ(window->hit(10, 10), FramePart::kCloseBox);
  platform.press(h, 10, 10);
  EXPECT_TRUE(window->pressed_inside);
  platform.move(h, 60, 10);
  // Moving off the box clears pressed_inside while the button is still held.
  EXPECT_FALSE(window->pressed_inside);
  platform.release(h, 60, 10);
  EXPECT_TRUE(commands.empty());
  platform.press(h, 10, 10);
  // (12,12) is still inside the close box, so the release counts even though it is not at the
  // press point.
  platform.release(h, 12, 12);
  EXPECT_EQ(commands, std::vector<uint32_t>{77});
}

// Checks where each frame part begins and ends for a window that has every box and a resize grip.
TEST_F(WindowTest, FrameHitGeometry) {
  Window* w = layer.create_window({0, 0, 200, 100}, window_style::kCloseBox | window_style::kZoomBox |
                                                        window_style::kMenuBox | window_style::kResizeGrip,
                                  "Boxes");
  // The frame adds 12 pixels across and 28 down to the 200 by 100 content, giving 212 by 128.
  int32_t W = w->native.frame.width(), H = w->native.frame.height();
  EXPECT_EQ(W, 212);
  EXPECT_EQ(H, 128);
  EXPECT_EQ(w->hit(3, 5), FramePart::kCloseBox);
  // The close box ends at x 18; x 19 already belongs to the drag area.
  EXPECT_EQ(w->hit(18, 5), FramePart::kCloseBox);
  EXPECT_EQ(w->hit(19, 5), FramePart::kDrag);
  // The menu box covers x 23 to 61.
  EXPECT_EQ(w->hit(23, 5), FramePart::kMenuBox);
  EXPECT_EQ(w->hit(61, 5), FramePart::kMenuBox);
  // Both the zoom box (W-39 to W-22) and the minimise box (W-21 to W-3) are measured from the
  // right edge, so they follow the frame width.
  EXPECT_EQ(w->hit(W - 39, 5), FramePart::kZoomBox);
  EXPECT_EQ(w->hit(W - 22, 5), FramePart::kZoomBox);
  EXPECT_EQ(w->hit(W - 21, 5), FramePart::kMinimiseBox);
  EXPECT_EQ(w->hit(W - 3, 5), FramePart::kMinimiseBox);
  EXPECT_EQ(w->hit(100, 5), FramePart::kDrag);
  EXPECT_EQ(w->hit(100, 50), FramePart::kContent);
  // x 2 lies in the resize band along the side; x 4 lies in the frame but past that band.
  EXPECT_EQ(w->hit(2, 50), FramePart::kResizeEdge);  // the band along a resizable frame's edges
  EXPECT_EQ(w->hit(4, 50), FramePart::kDrag);
  EXPECT_EQ(w->hit(W - 1, H - 1), FramePart::kResizeGrip);
  // x equal to the width is already outside, so the right edge is exclusive.
  EXPECT_EQ(w->hit(W, 5), FramePart::kOutside);
  // This style gives a frame where 3,3 is still frame and 4,4 is already content.
  Window* thin = layer.create_window({0, 0, 50, 50}, 10u << 22, "");
  EXPECT_EQ(thin->hit(3, 3), FramePart::kDrag);
  EXPECT_EQ(thin->hit(4, 4), FramePart::kContent);
}

// Checks that a window is centred within the screen area inset by 10 on each side, and that
// cascaded windows are offset from the one before.
TEST_F(WindowTest, PlacementCentringAndCascade) {
  // One screen area of 1000 by 700, so the usable space after the 10-pixel margins is 980 by 680.
  platform.areas = {{0, 0, 1000, 700}};
  Window* centred = layer.create_window({0, 0, 390, 108}, 0x10000001, "\x10 Centred");
  EXPECT_EQ(centred->title(), "Centred");  // the leading pair 16, 32 is stripped
  Rect f = centred->native.frame;
  // 390 by 108 content plus the same 12 by 28 frame gives 402 by 136.
  EXPECT_EQ(f.width(), 402);
  EXPECT_EQ(f.height(), 136);
  // left = 10 + (980 - 402) / 2 = 10 + 289 = 299; top = 10 + (680 - 136) / 2 = 10 + 272 = 282.
  EXPECT_EQ(f.left, 10 + (980 - 402) / 2);
  EXPECT_EQ(f.top, 10 + (680 - 136) / 2);
  Window* first = layer.create_window({100, 100, 300, 200}, window_style::kCascade | window_style::kShowNow, "A");
  Window* second = layer.create_window({100, 100, 300, 200}, window_style::kCascade | window_style::kShowNow, "B");
  // Both windows ask for the same rectangle; cascading moves the second one 6 right and 22 down.
  EXPECT_EQ(second->native.frame.left - first->native.frame.left, 6);
  EXPECT_EQ(second->native.frame.top - first->native.frame.top, 22);
}

// Checks how line ends change between the layer's CR form and the platform clipboard's CR LF form,
// in both directions.
TEST_F(WindowTest, ClipboardTravelsWithCrLf) {
  layer.put_clipboard("a\rb");
  // Each CR becomes CR LF on the way out.
  EXPECT_EQ(platform.clipboard, "a\r\nb");
  // On the way back, CR LF becomes CR again.
  EXPECT_EQ(layer.get_clipboard(), std::optional<std::string>("a\rb"));
  layer.put_clipboard("");
  EXPECT_EQ(platform.clipboard, "a\r\nb");  // empty text changes nothing
  platform.clipboard = "x\ny";
  // A bare LF from the platform is dropped rather than turned into a CR, as the expected "xy"
  // shows.
  EXPECT_EQ(layer.get_clipboard(), std::optional<std::string>("xy"));
}

// Checks that Alt-Escape minimises the window, lists it as minimised and creates the dock window.
TEST_F(WindowTest, MinimisedWindowsGoToTheDock) {
  show();
  platform.key(window->native.handle, code_of(Key::kEscape), Modifiers(Mod::kAlt));
  EXPECT_FALSE(window->shown());
  ASSERT_EQ(layer.minimised().size(), 1u);
  ASSERT_NE(layer.dock(), nullptr);
  EXPECT_EQ(layer.dock()->title(), "Vellumhoard Dock");
  // Showing the window again removes it from the minimised list.
  window->show(true);
  EXPECT_TRUE(layer.minimised().empty());
}

// Checks alert geometry: the default button, the picture column, minimum button widths and the
// gaps between buttons.
TEST_F(WindowTest, AlertLayout) {
  AlertRequest none;
  none.message = "Short.";
  AlertLayout l = layout_alert(none);
  // With no titles given, there is one button titled "OK".
  EXPECT_EQ(l.buttons, 1);
  EXPECT_EQ(l.titles[0], "OK");
  // Without a picture the text starts 10 pixels in. With a picture, as below, it starts at 60.
  EXPECT_EQ(l.text.left, 10);
  EXPECT_EQ(l.button[0].top, 70);  // at least 70
  EXPECT_EQ(l.button[0].width(), 76);
  // The first button's right edge is 10 pixels in from the 340-pixel width, at 330.
  EXPECT_EQ(l.button[0].right, 330);
  EXPECT_EQ(l.width, 340);
  EXPECT_EQ(l.height, 100);

  AlertRequest three;
  three.picture_kind = AlertPicture::kCaution;
  three.message = std::string(400, 'x');
  three.button_titles[0] = "Cancel";
  three.button_titles[1] = "Rename";
  three.button_titles[2] = "Replace";
  // The font the layout measures with, so the expected widths can be recomputed here.
  Font f = font_for_number(2);
  l = layout_alert(three);
  EXPECT_EQ(l.buttons, 3);
  EXPECT_EQ(l.text.left, 60);
  // A 400-character message cannot fit on one line, so the text is taller than one line plus 6.
  EXPECT_GT(l.text.height(), line_height(f) + 6);  // wrapped over several lines
  EXPECT_EQ(l.button[0].right, 380);
  // The first button gets 26 pixels of padding and a minimum of 76. The others get 20 pixels and a
  // minimum of 70.
  EXPECT_EQ(l.button[0].width(), std::max(76, measure_text(f, "Cancel") + 26));
  EXPECT_EQ(l.button[1].width(), std::max(70, measure_text(f, "Rename") + 20));
  // Buttons run right to left from button 0, 16 pixels apart when there are three.
  EXPECT_EQ(l.button[0].left - l.button[1].right, 16);
  EXPECT_EQ(l.button[1].left - l.button[2].right, 16);
  three.button_titles[3] = "More";
  l = layout_alert(three);
  // With a fourth button the gaps shrink to 12.
  EXPECT_EQ(l.button[0].left - l.button[1].right, 12);
}

// Checks how keys choose alert buttons, that the message can be copied, that the alert beeps, and
// what flag 0x01 does.
TEST_F(WindowTest, AlertKeysAndChoices) {
  AlertRequest one;
  one.message = "One button";
  one.commands[0] = 500;
  Alert* a = open_alert(layer, one);
  settle();
  // With a single button, Escape picks it even though no shortcut was set for it.
  platform.key(a->window->native.handle, code_of(Key::kEscape));  // one button: Escape chooses it
  EXPECT_EQ(commands, std::vector<uint32_t>{500});
  EXPECT_TRUE(open_alerts().empty());

  AlertRequest two;
  two.message = "Two buttons";
  two.button_titles[0] = "Delete";
  two.button_titles[1] = "Cancel";
  two.commands[0] = 1011;
  two.commands[1] = 1012;
  // Escape is bound to the second button. The modifier value is passed through as given.
  two.shortcut_keys[1] = code_of(Key::kEscape);
  two.shortcut_modifiers[1] = 0x4000;
  int beeps = platform.beeps;
  two.beep = true;
  Alert* b = open_alert(layer, two);
  // The beep is counted when the alert opens, not when it is answered.
  EXPECT_EQ(platform.beeps, beeps + 1);
  // Control with character 'c' copies the message text itself to the clipboard.
  platform.key(b->window->native.handle, 67, Modifiers(Mod::kControl), 'c');
  EXPECT_EQ(platform.clipboard, "Two buttons");
  platform.key(b->window->native.handle, code_of(Key::kEscape));
  // Escape chose button 2 and closed alert b; only c is open at 335.
  EXPECT_EQ(commands.back(), 1012u);

  two.flags = 0x01;  // Return does not choose
  Alert* c = open_alert(layer, two);
  platform.key(c->window->native.handle, code_of(Key::kReturn));
  // Return left c open, so exactly one alert is listed.
  EXPECT_EQ(open_alerts().size(), 1u);
  close_alert(c);
  close_alert(c);  // not a live alert: ignored
  EXPECT_TRUE(open_alerts().empty());
}

// An alert whose buttons carry no command only tells something: every way
// of answering it closes it, with or without a callback, whatever its flags.
TEST_F(WindowTest, AnAlertWhoseButtonsCarryNoCommandClosesHoweverItIsAnswered) {
  // The four ways of answering: choosing button 1 or 2 directly, pressing Return, or pressing
  // Escape.
  enum class Answer { kButton1, kButton2, kReturn, kEscape };
  struct Case {
    int buttons;
    bool callback;
    uint16_t flags;
    Answer answer;
  };
  // Each row gives the button count, whether a callback is set, the alert flags and the answer.
  // Flag 0x01 is paired only with one-button alerts.
  const Case cases[] = {
      {1, false, 0, Answer::kButton1}, {1, false, 0, Answer::kReturn},     {1, false, 0, Answer::kEscape},
      {1, true, 0, Answer::kButton1},  {1, true, 0, Answer::kReturn},      {1, true, 0, Answer::kEscape},
      {2, false, 0, Answer::kButton2}, {2, false, 0, Answer::kEscape},     {2, true, 0, Answer::kButton2},
      {2, true, 0, Answer::kEscape},   {1, false, 0x01, Answer::kReturn},  {1, false, 0x01, Answer::kEscape},
  };
  for (const Case& c : cases) {
    AlertRequest r;
    r.message = "No items found.";
    // A one-button alert keeps its default "OK" title; a second button is added only when the case
    // asks for it.
    if (c.buttons == 2) r.button_titles[1] = "Later";
    r.flags = c.flags;
    int heard = 0;
    // The callback only counts calls; the test expects exactly one call per answer when a callback
    // is set.
    if (c.callback) r.on_choose = [&](int, uint32_t) { ++heard; };
    Alert* a = open_alert(layer, r);
    settle();
    switch (c.answer) {
      // choose takes 1-based button numbers.
      case Answer::kButton1: a->choose(1); break;
      case Answer::kButton2: a->choose(2); break;
      case Answer::kReturn: platform.key(a->window->native.handle, code_of(Key::kReturn)); break;
      case Answer::kEscape: platform.key(a->window->native.handle, code_of(Key::kEscape)); break;
    }
    // The streamed values name the failing case, since the loop runs every case under one test.
    EXPECT_TRUE(open_alerts().empty()) << c.buttons << " buttons, answer " << static_cast<int>(c.answer);
    EXPECT_EQ(heard, c.callback ? 1 : 0);
    while (!open_alerts().empty()) close_alert(open_alerts().back().get());
  }
  // No button carried a command, so no case reached the dispatcher.
  EXPECT_TRUE(commands.empty());
}

// Checks that, once the presenter is installed, ShowErrorAlert opens a real alert on this layer.
TEST_F(WindowTest, ErrorAlertsOpenRealAlerts) {
  install_alert_presenter(layer);
  SError e;
  e.code = 196711;
  ShowErrorAlert(&e);
  ASSERT_EQ(open_alerts().size(), 1u);
  Alert* a = open_alerts()[0].get();
  EXPECT_EQ(a->window->title(), "Error");
  EXPECT_EQ(a->layout.titles[0], "OK");
  EXPECT_TRUE(a->layout.picture);
  // Choosing button 1 both closes the alert and dispatches command 1000.
  a->choose(1);  // command 1000 closes it, and the application hears of it
  EXPECT_TRUE(open_alerts().empty());
  EXPECT_EQ(commands, std::vector<uint32_t>{1000});
  // These setters change process-wide hooks, not the fixture, so they are cleared here so that
  // later tests start without them.
  set_alert_presenter(nullptr);
  set_beeper(nullptr);
  set_quit_loop_runner(nullptr);
  set_fatal_handler_installer(nullptr);
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {

// Checks that dragging the resize grip sets the content size, clamped to the limits given.
TEST(WindowResize, GripResizesWithinLimits) {
  HeadlessPlatform platform;
  WindowLayer layer(platform);
  Window* w = layer.create_window({100, 100, 300, 200}, window_style::kResizeGrip | window_style::kShowNow, "Grip");
  // The limits, as the results below show, are a minimum of 100 by 60 and a maximum of 250 by
  // 4000.
  w->set_size_limits(100, 60, 250, 4000);
  NativeHandle h = w->native.handle;
  int32_t W = w->native.frame.width(), H = w->native.frame.height();
  // Five pixels in from the bottom-right corner is on the grip.
  platform.press(h, W - 5, H - 5);
  // The release is 30 right and 40 down of the press, so the 200 by 100 content becomes 230 by
  // 140.
  platform.release(h, W - 5 + 30, H - 5 + 40);
  EXPECT_EQ(w->content_bounds().width(), 230);
  EXPECT_EQ(w->content_bounds().height(), 140);
  platform.press(h, w->native.frame.width() - 5, w->native.frame.height() - 5);
  // The width would grow by 205 to 435, so it is clamped to 250. The height would shrink by 495,
  // below zero, so it is clamped to 60.
  platform.release(h, w->native.frame.width() + 200, w->native.frame.height() - 500);
  EXPECT_EQ(w->content_bounds().width(), 250);  // the maximum
  EXPECT_EQ(w->content_bounds().height(), 60);  // the minimum
}

// Choosing a button closes the alert, which destroys the callback's own
// holder: the callback must still run whole, with what it captured.
TEST(AlertCallbacks, RunAfterTheirAlertCloses) {
  // Uses its own platform and layer, because no fixture is involved.
  HeadlessPlatform platform;
  WindowLayer layer(platform);
  install_alert_presenter(layer);
  std::string heard;
  // 200 characters is too long to be stored inside the string object, so the copy held by the
  // lambda owns heap memory that must stay valid while it runs.
  std::string long_capture(200, 'x');  // kept on the heap by the callback
  AlertRequest request;
  request.title = "Question";
  request.message = "Go on?";
  request.button_titles[0] = "Yes";
  request.commands[0] = 1001;
  // heard is captured by reference so the result outlives the alert; long_capture is captured by
  // copy.
  request.on_choose = [&heard, long_capture](int button, uint32_t command) {
    heard = long_capture.substr(0, 3) + std::to_string(button) + ":" + std::to_string(command);
  };
  show_alert(request);
  ASSERT_EQ(open_alerts().size(), 1u);
  open_alerts()[0]->choose(1);
  EXPECT_TRUE(open_alerts().empty());
  // "xxx" from the capture, then button 1, then command 1001.
  EXPECT_EQ(heard, "xxx1:1001");
  set_alert_presenter(nullptr);
  set_beeper(nullptr);
  set_quit_loop_runner(nullptr);
  set_fatal_handler_installer(nullptr);
}

// A description may ask for any minimum size; no window grows past 4000
// pixels either way (its picture would need gigabytes).
TEST(WindowResize, MinimumSizesAreBounded) {
  // Checks that absurd minimums and content sizes still end at 4000 pixels or less, and that the
  // picture keeps pace with the frame.
  HeadlessPlatform platform;
  WindowLayer layer(platform);
  Window* w = layer.create_window({10, 10, 300, 200}, window_style::kResizeGrip | window_style::kShowNow, "Huge");
  // The minimums are far above both the maxima and 4000.
  w->set_size_limits(30000, 32000, 100, 100);
  w->set_content_bounds({10, 10, 40000, 40000});
  EXPECT_LE(w->content_bounds().width(), 4000);
  EXPECT_LE(w->content_bounds().height(), 4000);
  // The presented picture was resized with the frame, so the two widths agree.
  EXPECT_EQ(w->native.picture->width(), w->native.frame.width());
}

// Checks that ShowFatalError ends the process once the loop returns, and that the alert's "Exit"
// button ends it again through the replaced handler.
TEST(FatalError, EveryCommandThenEndsTheProgram) {
  HeadlessPlatform platform;
  WindowLayer layer(platform);
  install_alert_presenter(layer);
  // The ender is a lambda with no captures, so the counter must be static. It is reset because a
  // static keeps its value if the test runs again.
  static int endings = 0;
  endings = 0;
  set_process_ender([](int) { ++endings; });
  set_quit_loop_runner(nullptr);  // the test drives the alert itself
  SError e;
  e.code = 131173;
  // With no quit-loop runner, this returns straight away, leaving the alert open.
  ShowFatalError(&e);
  EXPECT_EQ(endings, 1);  // after the loop ends the process ends anyway
  ASSERT_EQ(open_alerts().size(), 1u);
  EXPECT_EQ(open_alerts()[0]->layout.titles[0], "Exit");
  open_alerts()[0]->choose(1);
  EXPECT_EQ(endings, 2);  // "Exit" reached the replaced handler
  set_process_ender(nullptr);
  set_alert_presenter(nullptr);
  set_beeper(nullptr);
  set_fatal_handler_installer(nullptr);
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {


// Checks that control pictures in the appearance data draw the frame and the boxes, and that they
// stay out of the content.
TEST(ThemedFrames, FramePictureAndBoxesFromTheAppearance) {
  // Appearance data whose control pictures hold the active frame (205), the
  // active close box (208) and the active minimise box (213).
  std::vector<uint8_t> data = test::appearance_with_pictures({
      {205, test::solid_control_picture(3, 3, 0xC00000, 0xFFFFFF, 0, 22, 0)},
      {208, test::solid_control_picture(10, 10, 0x00C000, 0, 5, 4, 0)},
      {213, test::solid_control_picture(10, 10, 0x0000C0, 0, 0, 4, 7)},
  });
  // Applied before the layer exists, so the window below is built with these pictures.
  apply_appearance(data);

  HeadlessPlatform platform;
  WindowLayer layer(platform);
  Window* w = layer.create_window({100, 100, 300, 200}, window_style::kCloseBox | window_style::kShowNow, "Themed");
  w->set_root(make_container({0, 0, 200, 100}, creation::kVisible));
  // Runs the loop so that the frame is painted and presented before the pixels are read.
  layer.loop().run_until([] { return false; });
  const DrawContext* pic = platform.window(w->native.handle)->picture.get();
  ASSERT_NE(pic, nullptr);
  int32_t W = pic->width(), H = pic->height();
  // The close box picture is 10 by 10 at 5 in and 4 down, covering x 5 to 14 and y 4 to 13; (7,6)
  // lies inside it.
  EXPECT_EQ(pic->pixel(7, 6), 0x00C000u);           // the close box, 5 in and 4 down
  // 7 from the right, the box covers x W-17 to W-8; W-15 lies inside it.
  EXPECT_EQ(pic->pixel(W - 7 - 10 + 2, 6), 0x0000C0u);  // the minimise box, 7 from the right
  EXPECT_EQ(pic->pixel(2, H - 2), 0xC00000u);       // the frame picture stretched round
  EXPECT_NE(pic->pixel(W / 2, H / 2), 0xC00000u);   // but never over the content
  // Puts back empty appearance data so that later tests do not draw with these pictures.
  apply_appearance({});
}

}  // namespace
}  // namespace vh

#include "services/dropped_data.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

// Checks how DroppedData opens each dropped path: a folder, a file, a path that no longer exists
// and a path that is too long, plus the dropped text.
TEST(DroppedFiles, OpenedByPathWithNamesAndKinds) {
  test::TempDir dir;
  dir.write("disk/a.txt", "x");
  // file_count below counts all four entries, including the two that cannot be opened.
  DroppedData data({dir / "disk", dir / "disk/a.txt", dir / "gone", std::string(5000, 'p')}, std::string("hello"));
  EXPECT_TRUE(data.has_files());
  EXPECT_EQ(data.file_count(), 4u);
  StoredName name;
  uint32_t kind = 0;
  RefPtr folder(data.file(0, 0, &name, &kind));
  EXPECT_EQ(name.text, "disk");
  EXPECT_EQ(kind, kRefFolder);
  RefPtr file(data.file(1, 0, &name, &kind));
  EXPECT_EQ(kind, kRefFile);
  // A missing path throws; the overlong path and an out-of-range index return null instead.
  EXPECT_THROW(data.file(2, 0), SError);  // gone since it was dropped
  EXPECT_EQ(data.file(3, 0, &name, &kind), nullptr);  // longer than 4095 characters
  EXPECT_EQ(data.file(9, 0, &name, &kind), nullptr);
  // A null result clears the name and the kind that were passed in.
  EXPECT_TRUE(name.text.empty());
  EXPECT_EQ(kind, 0u);
  EXPECT_EQ(data.text(), std::optional<std::string>("hello"));
  data.release();
  // After release, even file_count throws.
  EXPECT_THROW(data.file_count(), SError);
}

// A view that takes file drops and remembers the names.
class DropTarget : public View {
 public:
  // Setting this false makes drag_enter refuse any drag.
  bool accept = true;
  std::vector<std::string> names;
  // The base class is called first, whatever the answer, so its own entry handling still runs. The
  // return value decides acceptance: the view must accept, and the data must be present and hold
  // files.
  bool drag_enter(const MouseEvent& e) override {
    View::drag_enter(e);
    return accept && e.drag_data && e.drag_data->has_files();
  }
  // Records the name of each dropped entry in order and reports the drop as taken.
  bool drop(const MouseEvent& e) override {
    for (uint32_t i = 0; i < e.drag_data->file_count(); ++i) {
      StoredName name;
      RefPtr r(e.drag_data->file(i, 0, &name));
      names.push_back(name.text);
    }
    return true;
  }
};

// Checks that dropped files reach the view under the pointer, and only if that view accepted the
// drag.
TEST(DroppedFiles, ReachTheViewUnderThePointer) {
  test::TempDir dir;
  dir.mkdir("one");
  dir.mkdir("two");
  HeadlessPlatform platform;
  WindowLayer layer(platform);
  Window* w = layer.create_window({0, 0, 200, 100}, window_style::kShowNow, "Drops");
  auto root = make_container({0, 0, 200, 100}, creation::kVisible);
  auto target = std::make_unique<DropTarget>();
  target->bounds = {0, 0, 100, 100};
  target->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled;
  DropTarget* t = static_cast<DropTarget*>(root->adopt(std::move(target)));
  w->set_root(std::move(root));
  PlatformEvent e;
  e.type = PlatformEvent::kDropFiles;
  e.window = w->native.handle;
  // Content point (50,50) plus the frame insets 6 and 22 falls inside the target at {0,0,100,100}.
  e.x = 6 + 50, e.y = 22 + 50;
  e.files = {dir / "one", dir / "two"};
  platform.send(e);
  EXPECT_EQ(t->names, (std::vector<std::string>{"one", "two"}));
  // x 150 lies in the root but outside the target, and the root takes no drops.
  e.x = 6 + 150;  // outside the target: nobody takes it
  platform.send(e);
  EXPECT_EQ(t->names.size(), 2u);
  t->accept = false;
  e.x = 6 + 50;
  platform.send(e);
  EXPECT_EQ(t->names.size(), 2u);
  // A refused drag leaves no drag-over flag behind on the view.
  EXPECT_FALSE(t->flags & view_flag::kDragOver);  // the refused drag has left
}

}  // namespace
}  // namespace vh

#include "framework/windows/popup_menu.h"

namespace vh {
namespace {

// Items are 0 "First", 1 a separator, 2 "Disabled" and 3 "Third". Each notice the menu sends is
// stored as its kind and value.
struct MenuFixture : ::testing::Test {
  HeadlessPlatform platform;
  WindowLayer layer{platform};
  std::vector<std::pair<uint32_t, uint32_t>> notices;  // kind, index
  // As the tests below show, option 0x02 keeps the last chosen item as the only checked one.
  PopupMenu menu{0x02};
  void SetUp() override {
    apply_appearance({});
    menu.add_item(MenuItem{301, "First", 0, 0, 7, 0, false});
    menu.add_separator();
    menu.add_item(MenuItem{302, "Disabled", 0, kMenuItemDisabled, 0, 0, false});
    menu.add_item(MenuItem{303, "Third", 0, 0, 9, 0, false});
    menu.handler = [this](PopupMenu*, const Notice& n) { notices.emplace_back(n.kind, n.value); };
  }
  // Frame coordinates of row `i` of the open menu.
  Point row(int i) { return {4 + 20, 4 + i * 16 + 8}; }
};

TEST_F(MenuFixture, ChoosingByReleaseAndChecking) {
  menu.open(layer, {100, 100, 100, 100});
  ASSERT_TRUE(menu.is_open());
  Window* w = menu.window();
  EXPECT_EQ(w->native.frame.left, 100);  // below the anchor, left edges aligned
  EXPECT_EQ(w->native.frame.top, 100);
  // Rows are 16 pixels tall, plus 4 pixels at top and at bottom: 4 × 16 + 8 = 72, counting the
  // separator as a row.
  EXPECT_EQ(w->native.frame.height(), 4 * 16 + 8);
  NativeHandle h = w->native.handle;
  // Row 2 is the disabled item. Clicking it sends no notice and leaves the menu open.
  platform.press(h, row(2).x, row(2).y);
  platform.release(h, row(2).x, row(2).y);  // disabled: nothing
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(menu.is_open());
  platform.press(h, row(3).x, row(3).y);
  platform.release(h, row(3).x, row(3).y);
  // Kind 1 with value 3, the index of "Third"; choosing an item also closes the menu.
  EXPECT_EQ(notices, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 3}}));
  EXPECT_FALSE(menu.is_open());
  EXPECT_TRUE(menu.items()[3].flags & kMenuItemChecked);  // option 0x02: the only checked item
  menu.choose(0);
  EXPECT_TRUE(menu.items()[0].flags & kMenuItemChecked);
  EXPECT_FALSE(menu.items()[3].flags & kMenuItemChecked);
}

// Checks that Escape or a click in another window dismisses the menu, and that keys can move over
// it and choose.
TEST_F(MenuFixture, EscapeAndClicksElsewhereDismiss) {
  Window* other = layer.create_window({300, 300, 400, 400}, window_style::kShowNow, "Other");
  menu.open(layer, {10, 10, 10, 10});
  platform.key(menu.window()->native.handle, code_of(Key::kEscape));
  // A dismissal reports kNoticeDismissed with 0xFFFFFFFF as the index.
  EXPECT_EQ(notices, (std::vector<std::pair<uint32_t, uint32_t>>{{kNoticeDismissed, 0xFFFFFFFFu}}));
  EXPECT_FALSE(menu.is_open());
  menu.open(layer, {10, 10, 10, 10});
  // A press in a different window dismisses the open menu.
  platform.press(other->native.handle, 50, 50);
  platform.release(other->native.handle, 50, 50);
  EXPECT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices.back().first, kNoticeDismissed);
  EXPECT_FALSE(menu.is_open());
  // Keys: down skips the separator and the disabled item.
  menu.open(layer, {10, 10, 10, 10});
  NativeHandle h = menu.window()->native.handle;
  platform.key(h, 133);
  platform.key(h, 133);
  platform.key(h, code_of(Key::kReturn));
  // Return chose index 3, so the two key presses skipped the separator and the disabled item.
  EXPECT_EQ(notices.back(), (std::pair<uint32_t, uint32_t>{1, 3}));
}

// Checks the window-menu box with and without a builder, and the context menu that a label offers
// on right-click.
TEST_F(MenuFixture, WindowMenuBoxAndLabelMenus) {
  Window* w = layer.create_window({100, 100, 300, 200}, window_style::kMenuBox | window_style::kShowNow, "Menus");
  auto root = make_container({0, 0, 200, 100}, creation::kVisible);
  View* label = root->adopt(make_label({10, 10, 190, 30}, creation::kVisible, "Copy me"));
  View* fixed = root->adopt(make_label({10, 40, 190, 60}, creation::kVisible, "Constant", true));
  w->set_root(std::move(root));
  std::vector<uint32_t> commands;
  layer.command_dispatcher = [&](Window*, const Notice& n) { commands.push_back(n.command); };
  NativeHandle h = w->native.handle;
  // Frame x 30 lies within the menu box, which covers x 23 to 61.
  platform.press(h, 30, 10);  // the window-menu box, with no builder
  platform.release(h, 30, 10);  // released where it was pressed: the menu stays
  ASSERT_NE(w->current_menu, nullptr);
  ASSERT_EQ(w->current_menu->items().size(), 1u);
  // Without a builder, the menu holds one disabled "(empty)" item.
  EXPECT_EQ(w->current_menu->items()[0].title, "(empty)");
  EXPECT_TRUE(w->current_menu->items()[0].flags & kMenuItemDisabled);
  EXPECT_TRUE(w->current_menu->is_open());
  platform.press(h, 30, 10);  // this press only dismisses the open menu
  platform.release(h, 30, 10);
  EXPECT_FALSE(w->current_menu->is_open());
  // A builder is used from the next press on. Each press builds the menu again.
  w->context_menu_builder = [](Window*, PopupMenu& m) { m.add_item(MenuItem{555, "Act", 0, 0, 0, 0, false}); };
  platform.press(h, 30, 10);
  platform.release(h, 30, 10);
  w->current_menu->choose(0);
  EXPECT_EQ(commands, std::vector<uint32_t>{555});

  // Button 2 at content (20,20) lands on the label at {10,10,190,30}.
  platform.press(h, 6 + 20, 22 + 20, 2);  // right click on the label
  platform.release(h, 6 + 20, 22 + 20, 2);
  ASSERT_TRUE(w->current_menu && w->current_menu->is_open());
  EXPECT_EQ(w->current_menu->items()[0].title, "Copy Text To Clipboard");
  w->current_menu->choose(0);
  EXPECT_EQ(platform.clipboard, "Copy me");
  // Content (20,50) lands on the second label, created with the extra argument true, and no menu
  // opens.
  platform.press(h, 6 + 20, 22 + 50, 2);  // a constant label has no menu
  platform.release(h, 6 + 20, 22 + 50, 2);
  EXPECT_FALSE(w->current_menu && w->current_menu->is_open());
  (void)label;
  (void)fixed;
}

// Checks that F10 and Alt-Space, and only those, open the window menu, placed under its box, and
// that the menu then takes the keys.
TEST_F(MenuFixture, F10AndAltSpaceOpenTheWindowMenuBelowItsBoxForTheKeys) {
  // Modifier bit values used by this test only.
  constexpr uint32_t kShift = 0x08, kControl = 0x01, kAlt = 0x02;
  struct Case {
    const char* name;
    Key key;
    uint32_t modifiers;
    bool opens;
  } cases[] = {
      {"F10", Key::kF10, 0, true},
      {"Alt-Space", Key::kSpace, kAlt, true},
      {"Shift-F10 is the list's menu", Key::kF10, kShift, false},
      {"Control-F10", Key::kF10, kControl, false},
      {"Space alone", Key::kSpace, 0, false},
      {"F9", Key::kF9, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh window that is destroyed at the end, so an earlier menu cannot affect
    // the next case.
    Window* w = layer.create_window({100, 100, 300, 200}, window_style::kMenuBox | window_style::kShowNow, "Menus");
    w->set_root(make_container({0, 0, 200, 100}, creation::kVisible));
    w->context_menu_builder = [](Window*, PopupMenu& m) {
      m.add_item(MenuItem{555, "Act", 0, 0, 0, 0, false});
      m.add_item(MenuItem{556, "Other", 0, 0, 0, 0, false});
    };
    std::vector<uint32_t> commands;
    layer.command_dispatcher = [&](Window*, const Notice& n) { commands.push_back(n.command); };
    // Makes the window active, so the shortcut key is handled by it.
    layer.activate(w);
    platform.key(w->native.handle, code_of(c.key), c.modifiers);
    bool open = w->current_menu && w->current_menu->is_open();
    EXPECT_EQ(open, c.opens);
    if (open) {
      // Below the menu box (x 23 to 61 of the frame, boxes down to y 19).
      const Window* m = w->current_menu->window();
      EXPECT_EQ(m->native.frame.left, w->native.frame.left + 23);
      EXPECT_EQ(m->native.frame.top, w->native.frame.top + 19);
      // The menu has the keys: Down twice, Return chooses the second item.
      EXPECT_EQ(layer.active_window(), m);
      platform.key(m->native.handle, code_of(Key::kDown));
      platform.key(m->native.handle, code_of(Key::kDown));
      platform.key(m->native.handle, code_of(Key::kReturn));
      // From no highlight, Down goes to item 0 and then to item 1, whose command is 556.
      EXPECT_EQ(commands, std::vector<uint32_t>{556});
      // Escape closes it again, choosing nothing.
      platform.key(w->native.handle, code_of(c.key), c.modifiers);
      ASSERT_TRUE(w->current_menu->is_open());
      platform.key(w->current_menu->window()->native.handle, code_of(Key::kEscape));
      EXPECT_FALSE(w->current_menu->is_open());
      // Escape closed the menu without sending any further command.
      EXPECT_EQ(commands.size(), 1u);
    }
    layer.destroy_window(w);
  }
  // A window without a menu opens none.
  Window* plain = layer.create_window({100, 100, 300, 200}, window_style::kShowNow, "Plain");
  plain->set_root(make_container({0, 0, 200, 100}, creation::kVisible));
  platform.key(plain->native.handle, code_of(Key::kF10));
  EXPECT_EQ(plain->current_menu, nullptr);
}

// Checks that the first arrow key, from no highlight, goes to the first or last item that can be
// chosen, skipping disabled items and separators, and wraps at either end.
TEST_F(MenuFixture, ArrowKeysFromNoHighlightGoToTheFirstOrLastItemThatCanBeChosen) {
  // Items: a disabled one, "B", a separator, "D".
  auto build = [](Window*, PopupMenu& m) {
    m.add_item(MenuItem{501, "A", 0, kMenuItemDisabled, 0, 0, false});
    m.add_item(MenuItem{502, "B", 0, 0, 0, 0, false});
    m.add_item(MenuItem{0, "", 0, 0, 0, 0, true});
    m.add_item(MenuItem{504, "D", 0, 0, 0, 0, false});
  };
  // Nothing in this menu can be chosen, so Return after Down sends no command.
  auto none = [](Window*, PopupMenu& m) {
    m.add_item(MenuItem{601, "A", 0, kMenuItemDisabled, 0, 0, false});
    m.add_item(MenuItem{0, "", 0, 0, 0, 0, true});
  };
  // Each case gives the items, the arrow keys pressed before Return and the commands expected.
  struct Case {
    const char* name;
    std::function<void(Window*, PopupMenu&)> items;
    std::vector<Key> keys;
    std::vector<uint32_t> chosen;
  } cases[] = {
      {"Down", build, {Key::kDown}, {502}},
      {"Up", build, {Key::kUp}, {504}},
      {"Up twice", build, {Key::kUp, Key::kUp}, {502}},
      {"Down wraps", build, {Key::kDown, Key::kDown, Key::kDown}, {502}},
      {"nothing to choose", none, {Key::kDown}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window* w = layer.create_window({100, 100, 300, 200}, window_style::kMenuBox | window_style::kShowNow, "Menus");
    w->set_root(make_container({0, 0, 200, 100}, creation::kVisible));
    w->context_menu_builder = c.items;
    std::vector<uint32_t> commands;
    layer.command_dispatcher = [&](Window*, const Notice& n) { commands.push_back(n.command); };
    layer.activate(w);
    platform.key(w->native.handle, code_of(Key::kF10));
    ASSERT_TRUE(w->current_menu && w->current_menu->is_open());
    const Window* m = w->current_menu->window();
    // Keys go to the menu's own window, which holds the keys while it is open.
    for (Key k : c.keys) platform.key(m->native.handle, code_of(k));
    platform.key(m->native.handle, code_of(Key::kReturn));
    EXPECT_EQ(commands, c.chosen);
    // A Return that chose nothing can leave the menu open, so it is closed before its window is
    // destroyed.
    if (w->current_menu->is_open()) platform.key(m->native.handle, code_of(Key::kEscape));
    layer.destroy_window(w);
  }
}

}  // namespace
}  // namespace vh
