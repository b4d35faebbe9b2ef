// The input focus as a window system without a window manager hands it
// out: a request is answered later by a focus-lost and a focus-gained
// event, after whatever the program asked in the meantime. The layer
// follows those events; it must never ask for the focus back because of
// one, or two windows shown together pass the focus between them for as
// long as the program runs, and keys typed meanwhile land in the wrong
// window.
#include <gtest/gtest.h>

#include <deque>

#include "framework/windows/headless_platform.h"
#include "framework/windows/window.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"

namespace vh {
namespace {

// The window system's side: focus requests queue up and are answered in
// order, one pump at a time.
class SlowFocusPlatform : public HeadlessPlatform {
 public:
  void focus_window(NativeHandle window) override { requests.push_back(window); }

  // Answers the oldest request; false when none is left.
  bool answer_one() {
    if (requests.empty()) return false;
    NativeHandle to = requests.front();
    requests.pop_front();
    if (to == focused) return true;
    PlatformEvent e;
    if (focused) {
      e.type = PlatformEvent::kFocusLost;
      e.window = focused;
      send(e);
    }
    focused = to;
    e.type = PlatformEvent::kFocusGained;
    e.window = to;
    send(e);
    return true;
  }

  std::deque<NativeHandle> requests;
};

// Records the keys that reach it.
class KeyLog : public View {
 public:
  std::string typed;
  void key_down(const KeyEvent& e) override { typed += static_cast<char>(e.character); }
};

struct WindowFocusTest : ::testing::Test {
  SlowFocusPlatform platform;
  WindowLayer layer{platform};

  // A shown window whose root passes keys to a key log.
  std::pair<Window*, KeyLog*> open(const Rect& content, const char* title) {
    Window* w = layer.create_window(content, window_style::kShowNow, title);
    w->set_root(make_container({0, 0, content.width(), content.height()}, creation::kVisible));
    auto log = std::make_unique<KeyLog>();
    log->bounds = {0, 0, 10, 10};
    log->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled | view_flag::kCanFocus;
    auto* root = static_cast<Container*>(w->root());
    KeyLog* k = static_cast<KeyLog*>(root->adopt(std::move(log)));
    root->set_focused_child(k);
    return {w, k};
  }
  // Lets the window system answer until it has nothing left; the number of
  // answers it gave, or -1 when it was still busy after `limit`.
  int settle(int limit = 100) {
    for (int i = 0; i < limit; ++i)
      if (!platform.answer_one()) return i;
    return -1;
  }
  // Types text into the window that has the window system's focus.
  void type(std::string_view text) {
    for (char c : text) platform.key(platform.focused, 0, 0, static_cast<uint8_t>(c));
  }
};

TEST_F(WindowFocusTest, TheFocusSettlesOnTheLastWindowShown) {
  auto [main, main_keys] = open({100, 100, 400, 300}, "Catalogs");
  auto [dialog, dialog_keys] = open({150, 150, 350, 250}, "Rename Item");
  // Both windows asked for the focus before the window system answered.
  EXPECT_GE(settle(), 2);
  EXPECT_TRUE(platform.requests.empty()) << "the focus still passes between the windows";
  EXPECT_EQ(platform.focused, dialog->native.handle);
  EXPECT_EQ(layer.active_window(), dialog);
  type("Trip");
  EXPECT_EQ(dialog_keys->typed, "Trip");
  EXPECT_EQ(main_keys->typed, "");
}

TEST_F(WindowFocusTest, AFocusGivenFromOutsideIsKeptWithoutAsking) {
  auto [main, main_keys] = open({100, 100, 400, 300}, "Catalogs");
  auto [find, find_keys] = open({450, 100, 700, 200}, "Find");
  settle();
  // Another program (a test driver, a taskbar) gives the focus to the
  // first window: the layer follows and asks for nothing.
  PlatformEvent e;
  e.type = PlatformEvent::kFocusLost;
  e.window = find->native.handle;
  platform.send(e);
  platform.focused = main->native.handle;
  e.type = PlatformEvent::kFocusGained;
  e.window = main->native.handle;
  platform.send(e);
  EXPECT_TRUE(platform.requests.empty());
  EXPECT_EQ(layer.active_window(), main);
  type("q");
  EXPECT_EQ(main_keys->typed, "q");
  EXPECT_EQ(find_keys->typed, "");
}

TEST_F(WindowFocusTest, ClosingTheFocusedWindowGivesTheFocusToTheTopmostOne) {
  auto [main, main_keys] = open({100, 100, 400, 300}, "Catalogs");
  auto [dialog, dialog_keys] = open({150, 150, 350, 250}, "Rename Item");
  settle();
  layer.destroy_window(dialog);
  EXPECT_GE(settle(), 1);
  EXPECT_TRUE(platform.requests.empty());
  EXPECT_EQ(platform.focused, main->native.handle);
  EXPECT_EQ(layer.active_window(), main);
  type("x");
  EXPECT_EQ(main_keys->typed, "x");
}

}  // namespace
}  // namespace vh
