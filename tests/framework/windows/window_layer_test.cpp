// The window layer on the headless back end: input during deferred work,
// redrawing for a new appearance, the dock, destroying windows from a
// destroy hook, placement on several monitors, the clipboard, typed text,
// themed thin frames and menus, and alerts in inactive windows.
//
// [SECTION] Input while deferred completions chain
// [SECTION] Appearance, dock, destroying
// [SECTION] Monitors
// [SECTION] Clipboard, keys, titles
// [SECTION] Themed thin frames and menus; alerts
// [SECTION] Objects deleted on a later turn
#include "framework/windows/window.h"

#include <gtest/gtest.h>

#include "framework/loop/delete_later.h"
#include "framework/windows/alert.h"
#include "framework/windows/headless_platform.h"
#include "framework/windows/popup_menu.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "services/appearance.h"
#include "services/deferred_ops.h"
#include "services/file_system.h"
#include "services/theme_colours.h"
#include "support/temp_tree.h"
#include "tests/framework/windows/control_pictures.h"

namespace vh {
namespace {

struct LayerTest : ::testing::Test {
  HeadlessPlatform platform;
  WindowLayer layer{platform};
  std::vector<uint32_t> commands;

  void SetUp() override {
    apply_appearance({});
    layer.command_dispatcher = [this](Window*, const Notice& n) { commands.push_back(n.command); };
  }
  void TearDown() override { apply_appearance({}); }
  Window* open(const Rect& content, uint32_t style = window_style::kShowNow, const char* title = "W") {
    Window* w = layer.create_window(content, style, title);
    w->set_root(make_container({0, 0, content.width(), content.height()}, creation::kVisible));
    return w;
  }
  Container* root(Window* w) { return static_cast<Container*>(w->root()); }
  void settle() { layer.loop().run_until([] { return false; }); }
  Colour content_pixel(Window* w, Point p) {
    return platform.window(w->native.handle)->picture->pixel(p.x + w->native.insets.left, p.y + w->native.insets.top);
  }
};

// [SECTION] Input while deferred completions chain

struct Chain {
  HeadlessPlatform* platform = nullptr;
  RefPtr folder;
  RefPtr pending;   // the folder being opened now
  RefPtr previous;  // the one opened before, kept until the next completion
  uint64_t end = 0;
  int completions = 0;
  bool cancelled = false;
};

void chain_step(void* data, ItemRef*, uint32_t) {
  auto* c = static_cast<Chain*>(data);
  c->previous = std::move(c->pending);
  if (c->cancelled) return;
  ++c->completions;
  c->platform->advance(2);  // each completion works for 2 ms
  if (c->platform->now_ms() < c->end) c->pending = start_open_folder(Base::of(c->folder.get()), {}, "a", 0, 0, chain_step, c);
}

TEST_F(LayerTest, AClickDuringAChainOfCompletionsIsHandledAtOnce) {
  test::TempDir dir;
  dir.mkdir("a");
  Window* w = open({100, 100, 300, 200});
  root(w)->adopt(make_push_button({10, 10, 110, 40}, creation::kVisible, 7, "Cancel"));
  settle();
  Chain chain;
  chain.platform = &platform;
  chain.folder = open_by_full_path(dir.path(), 0);
  uint64_t t0 = platform.now_ms();
  chain.end = t0 + 5000;
  uint64_t handled_at = 0;
  layer.command_dispatcher = [&](Window*, const Notice& n) {
    if (n.command != 7) return;
    handled_at = platform.now_ms();
    chain.cancelled = true;
  };
  // A click on Cancel 2.1 s into the 5-second chain.
  NativeHandle h = w->native.handle;
  platform.queue(t0 + 2100, platform_mouse(PlatformEvent::kMouseDown, h, 6 + 50, 22 + 20));
  platform.queue(t0 + 2100, platform_mouse(PlatformEvent::kMouseUp, h, 6 + 50, 22 + 20));
  chain.pending = start_open_folder(Base::of(chain.folder.get()), {}, "a", 0, 0, chain_step, &chain);
  layer.loop().run_until([&] { return handled_at != 0; });
  ASSERT_NE(handled_at, 0u);
  // One message per wake-up: the press and then the release, 2 ms apart.
  EXPECT_GE(handled_at, t0 + 2100);
  EXPECT_LE(handled_at, t0 + 2106);
  EXPECT_LT(chain.completions, 1100);
}

TEST_F(LayerTest, QueuedInputArrivesFromTheWaitWhenNothingRuns) {
  Window* w = open({100, 100, 300, 200});
  root(w)->adopt(make_push_button({10, 10, 110, 40}, creation::kVisible, 8, "OK"));
  settle();
  uint64_t t0 = platform.now_ms();
  platform.queue(t0 + 500, platform_mouse(PlatformEvent::kMouseDown, w->native.handle, 56, 42));
  platform.queue(t0 + 520, platform_mouse(PlatformEvent::kMouseUp, w->native.handle, 56, 42));
  while (commands.empty() && platform.queued() > 0) layer.loop().run_once(true);
  EXPECT_EQ(commands, std::vector<uint32_t>{8});
  EXPECT_EQ(platform.now_ms(), t0 + 520);  // the clock went straight to the input
}

// [SECTION] Appearance, dock, destroying

TEST_F(LayerTest, ANewAppearanceRepaintsOpenWindows) {
  Window* w = open({100, 100, 300, 200});
  settle();
  EXPECT_EQ(content_pixel(w, {150, 90}), theme_colour(theme::kWindowBackground));
  std::vector<uint8_t> amber = expand_theme(2);
  apply_appearance(amber);
  Colour wanted = theme_colour(theme::kWindowBackground);
  settle();
  EXPECT_EQ(content_pixel(w, {150, 90}), wanted);
  apply_appearance({});
  settle();
  EXPECT_NE(content_pixel(w, {150, 90}), wanted);
}

TEST_F(LayerTest, TheDockShrinksWithItsRowsAndHidesWhenEmpty) {
  Window* a = open({100, 100, 300, 200}, window_style::kShowNow, "A");
  Window* b = open({120, 120, 320, 220}, window_style::kShowNow, "B");
  layer.minimise(a);
  layer.minimise(b);
  ASSERT_NE(layer.dock(), nullptr);
  EXPECT_EQ(layer.dock()->content_bounds().height(), 44);
  int32_t bottom = layer.dock()->content_bounds().bottom;
  a->show(true);
  EXPECT_EQ(layer.minimised(), std::vector<Window*>{b});
  EXPECT_EQ(layer.dock()->content_bounds().height(), 22);
  EXPECT_EQ(layer.dock()->content_bounds().bottom, bottom);  // it keeps its bottom edge
  // Clicking the last row shows B and takes the empty dock away.
  Window* dock = layer.dock();
  platform.press(dock->native.handle, 6 + 50, 22 + 10);
  platform.release(dock->native.handle, 6 + 50, 22 + 10);
  EXPECT_TRUE(b->shown());
  EXPECT_TRUE(layer.minimised().empty());
  EXPECT_FALSE(dock->shown());
  EXPECT_FALSE(platform.window(dock->native.handle)->visible);
  layer.minimise(b);  // and it comes back for the next one
  EXPECT_TRUE(layer.dock()->shown());
  EXPECT_EQ(layer.dock()->content_bounds().height(), 22);
}

TEST_F(LayerTest, ADestroyHookMayDestroyOtherWindows) {
  Window* before = open({0, 0, 100, 100}, window_style::kShowNow, "Before");
  Window* target = open({0, 0, 100, 100}, window_style::kShowNow, "Target");
  Window* after = open({0, 0, 100, 100}, window_style::kShowNow, "After");
  int hooks = 0;
  target->destroy_hook = [&](Window*) {
    ++hooks;
    layer.destroy_window(before);  // shifts the target within the list
  };
  layer.destroy_window(target);
  EXPECT_EQ(hooks, 1);
  ASSERT_EQ(layer.windows().size(), 1u);
  EXPECT_EQ(layer.windows()[0].get(), after);
  EXPECT_EQ(after->title(), "After");
  // A hook that destroys its own window: the window goes once.
  Window* self = open({0, 0, 100, 100}, window_style::kShowNow, "Self");
  self->destroy_hook = [&](Window* w) { layer.destroy_window(w); };
  layer.destroy_window(self);
  EXPECT_EQ(layer.windows().size(), 1u);
}

// [SECTION] Monitors

TEST_F(LayerTest, SavedFramesComeBackOnTheNearestMonitorWhole) {
  platform.areas = {{0, 0, 1024, 768}, {1024, 0, 2048, 768}};
  Window* w = open({100, 100, 500, 400});
  struct Case {
    Rect saved;
    Rect area;  // where the frame must end up
  } cases[] = {
      {{2994, 1978, 3394, 2278}, {1024, 0, 2048, 768}},  // beyond the second monitor
      {{1900, 100, 2300, 400}, {1024, 0, 2048, 768}},    // mostly on the second
      {{-500, -300, -100, 0}, {0, 0, 1024, 768}},        // above and left of the first
      {{50, 50, 3050, 2050}, {1024, 0, 2048, 768}},      // larger than both: the one it covers most
      {{50, 50, 1050, 1050}, {0, 0, 1024, 768}},         // larger than the first
  };
  for (const Case& c : cases) {
    layer.restore_frame(w, c.saved);
    Rect f = w->native.frame;
    SCOPED_TRACE(std::to_string(c.saved.left) + "," + std::to_string(c.saved.top));
    EXPECT_GE(f.left, c.area.left + 10);
    EXPECT_GE(f.top, c.area.top + 10);
    EXPECT_LE(f.right, c.area.right - 10);
    EXPECT_LE(f.bottom, c.area.bottom - 10);
    EXPECT_EQ(platform.window(w->native.handle)->frame, f);
  }
  // A frame that fits keeps its size and place.
  layer.restore_frame(w, {1200, 100, 1600, 400});
  EXPECT_EQ(w->native.frame, (Rect{1200, 100, 1600, 400}));
  // New windows are centred on the monitor they were asked for.
  Window* centred = layer.create_window({1500, 300, 1700, 400}, 0x10000000, "Centred");
  Rect f = centred->native.frame;
  EXPECT_EQ((f.left + f.right) / 2, 1024 + 512);
}

// [SECTION] Clipboard, keys, titles

TEST_F(LayerTest, ClipboardTextOutsideWindows1252ComesBackWithQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},
      {"\xCE\xA9 and \xE6\x97\xA5", "? and ?"},
      {"bad \xFF byte", "bad ? byte"},
      {"a\r\nb", "a\rb"},
  };
  for (const Case& c : cases) {
    platform.clipboard = c.utf8;
    EXPECT_EQ(layer.get_clipboard(), std::optional<std::string>(c.cp1252)) << c.utf8;
  }
}

// Records what the key-downs carry.
class KeyLog : public View {
 public:
  std::vector<std::pair<Key, uint16_t>> keys;
  void key_down(const KeyEvent& e) override { keys.emplace_back(e.code, e.character); }
};

TEST_F(LayerTest, KeyDownsCarryTypedTextOrTheUnshiftedCharacter) {
  Window* w = open({100, 100, 300, 200});
  auto log = std::make_unique<KeyLog>();
  log->bounds = {0, 0, 10, 10};
  log->flags = view_flag::kWindowHidden | view_flag::kVisible | view_flag::kEnabled | view_flag::kCanFocus;
  KeyLog* k = static_cast<KeyLog*>(root(w)->adopt(std::move(log)));
  root(w)->set_focused_child(k);
  w->shortcuts.push_back({900, '1', static_cast<uint16_t>(Mod::kControl)});  // Control-1
  NativeHandle h = w->native.handle;
  platform.key(h, code_of(Key::kDigit1), Modifiers(Mod::kShift), '!');  // Shift+1 typed "!"
  platform.key(h, code_of(Key::kA), 0, 0);                              // typed nothing (a dead key)
  platform.key(h, code_of(Key::kReturn));                               // Return types nothing itself
  platform.key(h, code_of(Key::kQ), Modifiers(Mod::kControl));          // Control-Q: "q"
  platform.text(h, "\xE9");                                            // a composed character alone
  platform.key(h, code_of(Key::kKeypad7), 0, '7');
  platform.key(h, code_of(Key::kDigit1), Modifiers(Mod::kControl));  // the shortcut
  using P = std::pair<Key, uint16_t>;
  EXPECT_EQ(k->keys, (std::vector<P>{{Key::kDigit1, '!'},
                                     {Key::kA, 0},
                                     {Key::kReturn, '\r'},
                                     {Key::kQ, 'q'},
                                     {Key::kNone, 0xE9},
                                     {Key::kKeypad7, '7'}}));
  // The shortcut matched by the key's unshifted character.
  EXPECT_EQ(commands, std::vector<uint32_t>{900});
}

TEST_F(LayerTest, TitlesFromStoredNames) {
  Window* w = open({100, 100, 300, 200});
  // Drawn in its encoding: Windows-1252 when it has every character.
  w->set_title_name("caf\xC3\xA9", 1);
  EXPECT_EQ(w->title(), "caf\xE9");
  EXPECT_EQ(w->native.title_encoding, 0);
  w->set_title_name("caf\xC3\xA9 \xCE\xA9", 1);
  EXPECT_EQ(w->title(), "caf\xC3\xA9 \xCE\xA9");
  EXPECT_EQ(w->native.title_encoding, 1);
  EXPECT_EQ(platform.window(w->native.handle)->title, "caf\xC3\xA9 \xCE\xA9");
  w->set_title("Caf\xE9");
  EXPECT_EQ(platform.window(w->native.handle)->title, "Caf\xC3\xA9");
}

// [SECTION] Themed thin frames and menus; alerts

TEST_F(LayerTest, ThinFramesAndMenusUseTheirOwnPictures) {
  std::vector<uint8_t> data = test::appearance_with_pictures({
      {233, test::solid_control_picture(3, 3, 0x00C0C0)},  // thin frame, active
      {232, test::solid_control_picture(3, 3, 0x006060)},  // thin frame, inactive
      {205, test::solid_control_picture(3, 3, 0xC00000, 0xFFFFFF, 0, 22, 0)},
      {200, test::solid_control_picture(12, 12, 0x0000C0)},  // menu background
  });
  apply_appearance(data);
  PopupMenu menu;
  menu.add_item(MenuItem{1, "One", 0, 0, 0, 0, false});
  menu.add_item(MenuItem{2, "Two", 0, 0, 0, 0, false});
  menu.open(layer, {200, 200, 200, 200});
  settle();
  const DrawContext* pic = platform.window(menu.window()->native.handle)->picture.get();
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->pixel(1, 1), 0x00C0C0u);             // the thin frame, active
  EXPECT_EQ(pic->pixel(4 + 11, 4 + 1), 0x0000C0u);    // the background, unscaled from the corner
  EXPECT_NE(pic->pixel(4 + 60, 4 + 1), 0x0000C0u);    // beyond its 12 pixels: the menu colour
  Window* plain = open({300, 300, 400, 400});
  menu.open(layer, {200, 200, 200, 200});
  layer.activate(plain);
  settle();
  EXPECT_EQ(platform.window(menu.window()->native.handle)->picture->pixel(1, 1), 0x006060u);
  menu.close();
}

TEST_F(LayerTest, AlertButtonsShowTheInactiveLookWhileTheAlertIsInactive) {
  AlertRequest r;
  r.message = "Inactive?";
  r.commands[0] = 1;
  Alert* a = open_alert(layer, r);
  PushButton* ok = nullptr;
  for (const auto& c : static_cast<Container*>(a->window->root())->children())
    if (auto* b = dynamic_cast<PushButton*>(c.get())) ok = b;
  ASSERT_NE(ok, nullptr);
  settle();
  EXPECT_FALSE(ok->window_inactive());
  Point at{(ok->bounds.left + ok->bounds.right) / 2, ok->bounds.top + 5};
  Colour active_ring = content_pixel(a->window, {ok->bounds.left, at.y});
  Window* other = open({500, 500, 600, 600});
  layer.activate(other);
  settle();
  EXPECT_TRUE(ok->window_inactive());
  EXPECT_NE(content_pixel(a->window, {ok->bounds.left, at.y}), active_ring);
  layer.activate(a->window);
  settle();
  EXPECT_FALSE(ok->window_inactive());
  EXPECT_EQ(content_pixel(a->window, {ok->bounds.left, at.y}), active_ring);
  close_alert(a);
}

// [SECTION] Objects deleted on a later turn

// Owns a window, as a program's window object does, and takes it down.
struct WindowOwner {
  WindowLayer& layer;
  Window* window;
  bool* layer_whole;
  ~WindowOwner() {
    *layer_whole = layer.alive(window);
    if (*layer_whole) layer.destroy_window(window);
  }
};

TEST(LayerTeardown, AnObjectLeftToGoOnALaterTurnGoesWhileTheLayerIsWhole) {
  HeadlessPlatform platform;
  bool layer_whole = false;
  {
    WindowLayer layer(platform);
    Window* w = layer.create_window({10, 10, 100, 100}, window_style::kShowNow, "W");
    delete_later(layer.loop(), std::unique_ptr<WindowOwner>(new WindowOwner{layer, w, &layer_whole}));
  }
  EXPECT_TRUE(layer_whole);
}

}  // namespace
}  // namespace vh
