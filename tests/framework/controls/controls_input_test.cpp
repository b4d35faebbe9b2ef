// Every control driven through a window by its view id, with the input a
// user makes (clicks, drags, keys, typed text), checked by the notices that
// reach the application and the controls' state.
//
// [SECTION] Tick boxes
// [SECTION] Popup menu buttons
// [SECTION] Keyboard focus and Tab
// [SECTION] Progress bars
// [SECTION] Splitters
// [SECTION] Text boxes
#include <gtest/gtest.h>

#include "framework/windows/popup_menu.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/views/focus.h"
#include "framework/controls/popup_button.h"
#include "framework/views/resource_container.h"
#include "framework/controls/splitter.h"
#include "framework/controls/static_controls.h"
#include "framework/controls/text_box.h"
#include "framework/controls/tick_box.h"
#include "services/appearance.h"
#include "services/dropped_data.h"
#include "tests/framework/views/view_driver.h"

namespace vh {
namespace {

constexpr uint32_t kOn = creation::kVisible;

struct ControlsTest : ::testing::Test {
  HeadlessPlatform platform;
  WindowLayer layer{platform};
  test::ViewDriver user{platform, layer};
  Window* window = nullptr;
  Container* root = nullptr;

  void SetUp() override {
    apply_appearance({});
    window = layer.create_window({100, 100, 600, 400}, window_style::kCloseBox, "Controls");
    auto r = make_container({0, 0, 500, 300}, kOn);
    r->key_options = kTabMovesFocus;
    root = r.get();
    window->set_root(std::move(r));
    user.attach(window);
  }
  template <typename V>
  V* add(std::unique_ptr<V> v, uint32_t id) {
    v->id = id;
    return static_cast<V*>(root->adopt(std::move(v)));
  }
  void show() {
    window->show(true);
    settle();
  }
  void settle() { layer.loop().run_until([] { return false; }); }
};

// [SECTION] Tick boxes

TEST_F(ControlsTest, ATickBoxAloneTogglesAndReportsItsNewState) {
  struct Case {
    uint8_t before, after;
  } cases[] = {{kTickClear, kTickTicked}, {kTickTicked, kTickClear}, {kTickMixed, kTickClear}};
  TickBox* box = add(make_tick_box({10, 10, 200, 28}, kOn, 30, "Alone"), four_cc("tick"));
  show();
  for (const Case& c : cases) {
    box->set_state(c.before);
    box->flags &= static_cast<uint16_t>(~view_flag::kChanged);
    user.notices.clear();
    user.click(four_cc("tick"));
    EXPECT_EQ(box->state(), c.after);
    EXPECT_TRUE(box->flags & view_flag::kChanged);
    ASSERT_EQ(user.notices.size(), 1u);
    EXPECT_EQ(user.notices[0].command, 30u);
    EXPECT_EQ(user.notices[0].kind, 3u);
    EXPECT_EQ(user.notices[0].button, c.after);
  }
  // Pressed, dragged off and released elsewhere: nothing.
  user.notices.clear();
  user.press(user.at(four_cc("tick")));
  user.move({user.at(four_cc("tick")).x, user.at(four_cc("tick")).y + 60});
  user.release({user.at(four_cc("tick")).x, user.at(four_cc("tick")).y + 60});
  EXPECT_TRUE(user.notices.empty());
  EXPECT_FALSE(box->look_bits & look::kHighlighted);
}

TEST_F(ControlsTest, TickBoxesInAGroupActAsRadioButtons) {
  TickBox* a = add(make_tick_box({10, 10, 200, 28}, kOn, 31, "A", kTickTicked), four_cc("radA"));
  TickBox* b = add(make_tick_box({10, 30, 200, 48}, kOn, 32, "B"), four_cc("radB"));
  TickBox* c = add(make_tick_box({10, 50, 200, 68}, kOn, 33, "C"), four_cc("radC"));
  b->join_group(a);
  c->join_group(a);
  show();
  user.click(four_cc("radC"));
  EXPECT_EQ(a->state(), kTickClear);
  EXPECT_EQ(b->state(), kTickClear);
  EXPECT_EQ(c->state(), kTickTicked);
  EXPECT_TRUE(a->flags & view_flag::kChanged);   // cleared by the user's choice
  EXPECT_FALSE(b->flags & view_flag::kChanged);  // was clear already
  ASSERT_EQ(user.notices.size(), 1u);
  EXPECT_EQ(user.notices[0].command, 33u);
  EXPECT_EQ(user.notices[0].button, 0u);  // state word 0 in a group
  // The ticked member: nothing changes, nothing is reported.
  user.click(four_cc("radC"));
  EXPECT_EQ(user.notices.size(), 1u);
  EXPECT_EQ(c->state(), kTickTicked);
  // A box that goes away leaves the ring whole.
  root->remove_child(b);
  user.click(four_cc("radA"));
  EXPECT_EQ(c->state(), kTickClear);
  EXPECT_EQ(a->next_in_group(), c);
  EXPECT_EQ(c->next_in_group(), a);
}

// [SECTION] Popup menu buttons

struct PopupTest : ControlsTest {
  PopupButton* popup = nullptr;
  void SetUp() override {
    ControlsTest::SetUp();
    popup = add(make_popup_button({20, 20, 170, 40}, kOn, 40), four_cc("popm"));
    popup->add_item("First");
    popup->add_item("Second", 41, 7);
    popup->add_item("Off");
    popup->menu().item(2).flags |= kMenuItemDisabled;
    popup->check_item(0);
    show();
  }
  // The screen point of item `index` of the open menu.
  Point item(size_t index) {
    Window* menu = popup->menu().window();
    return {menu->native.frame.left + 30, menu->native.frame.top + 4 + 16 * static_cast<int32_t>(index) + 8};
  }
};

TEST_F(PopupTest, PressDragReleaseChoosesAnItem) {
  Point at = user.at(four_cc("popm"));
  user.press(at);
  ASSERT_TRUE(popup->menu_open());
  EXPECT_TRUE(popup->look_bits & look::kHighlighted);
  EXPECT_GE(popup->menu().window()->native.frame.top, at.y);  // below the button
  user.move(item(1));
  user.release(item(1));
  EXPECT_FALSE(popup->menu_open());
  EXPECT_FALSE(popup->look_bits & look::kHighlighted);
  ASSERT_EQ(user.notices.size(), 1u);
  EXPECT_EQ(user.notices[0].command, 41u);  // the item's own command
  EXPECT_EQ(user.notices[0].kind, 1u);
  EXPECT_EQ(user.notices[0].value, 1u);
  EXPECT_EQ(user.notices[0].button, 7u);  // the item's extra word
  EXPECT_EQ(popup->checked_item(), 1);    // menu options 2: the only checked one
  EXPECT_TRUE(popup->flags & view_flag::kChanged);
  // An item without a command sends the button's.
  user.press(at);
  user.move(item(0));
  user.release(item(0));
  EXPECT_EQ(user.commands(), (std::vector<uint32_t>{41, 40}));
}

TEST_F(PopupTest, DisabledItemsAPressWhileOpenAndDimmingChooseNothing) {
  Point at = user.at(four_cc("popm"));
  user.press(at);
  user.move(item(2));
  user.release(item(2));  // disabled: the menu stays, nothing is sent
  EXPECT_TRUE(user.notices.empty());
  EXPECT_FALSE(popup->flags & view_flag::kChanged);
  ASSERT_TRUE(popup->menu_open());
  // A press on the button while its menu is open closes it.
  user.press(at);
  user.release(at);
  EXPECT_FALSE(popup->menu_open());
  EXPECT_TRUE(user.notices.empty());
  // Dimming closes an open menu.
  user.press(at);
  user.release({at.x, at.y - 30});
  ASSERT_TRUE(popup->menu_open());
  set_view_state(popup, view_flag::kEnabled, 0);
  EXPECT_FALSE(popup->menu_open());
  EXPECT_TRUE(popup->look_bits & look::kDimmed);
  user.press(at);  // a disabled button opens nothing
  EXPECT_FALSE(popup->menu_open());
}

// [SECTION] Keyboard focus and Tab

TEST_F(ControlsTest, TabWalksTextBoxesAndButtonsAndSpacePressesThem) {
  add(make_text_box({10, 10, 200, 36}, kOn, 0, 0), four_cc("txt1"));
  TickBox* tick = add(make_tick_box({10, 40, 200, 58}, kOn, 50, "Tick"), four_cc("tik1"));
  add(make_push_button({10, 70, 100, 96}, kOn, 51, "Go"), four_cc("btn1"));
  add(make_push_button({110, 70, 200, 96}, kOn | creation::kDisabled, 52, "Off"), four_cc("btn2"));
  show();
  layer.activate(window);
  std::vector<uint32_t> walked;
  for (int i = 0; i < 4; ++i) {
    user.key(Key::kTab, {}, '\t');
    walked.push_back(focused_leaf(*root)->id);
  }
  // The disabled button is skipped; Tab wraps round.
  EXPECT_EQ(walked, (std::vector<uint32_t>{four_cc("txt1"), four_cc("tik1"), four_cc("btn1"), four_cc("txt1")}));
  user.key(Key::kTab, Mod::kShift, '\t');
  EXPECT_EQ(focused_leaf(*root)->id, four_cc("btn1"));
  EXPECT_TRUE(user.view(four_cc("btn1"))->active());
  user.key(Key::kSpace, {}, ' ');
  user.key(Key::kTab, Mod::kShift, '\t');
  user.key(Key::kSpace, {}, ' ');
  EXPECT_EQ(user.commands(), (std::vector<uint32_t>{51, 50}));
  EXPECT_EQ(tick->state(), kTickTicked);
  // A click on a tick box leaves the focus where it was.
  user.click(four_cc("txt1"));
  user.click(four_cc("tik1"));
  EXPECT_EQ(focused_leaf(*root)->id, four_cc("txt1"));
}

// [SECTION] Progress bars

TEST_F(ControlsTest, AProgressBarRedrawsOnlyWhatChanges) {
  ProgressBar* bar = add(make_progress_bar({10, 10, 212, 22}, kOn, 0, 100), four_cc("prog"));
  show();
  bar->set_values(0, 100);
  EXPECT_FALSE(window->native.has_pending);  // the same values: nothing
  bar->set_values(50, 100);
  ASSERT_TRUE(window->native.has_pending);
  EXPECT_EQ(window->native.pending, (Rect{11, 11, 111, 21}));
  settle();
  bar->set_values(50, 200);  // a new maximum: the half that empties
  EXPECT_EQ(window->native.pending, (Rect{61, 11, 111, 21}));
  // Byte counts past 2^32 and values past the maximum.
  struct Case {
    uint64_t value, maximum;
    int32_t filled;
  } cases[] = {{1ull << 62, 1ull << 63, 100}, {~0ull, ~0ull, 200}, {5, 0, 0}, {300, 200, 200}, {1, 3, 66}};
  for (const Case& c : cases) EXPECT_EQ(bar->filled_width(c.value, c.maximum), c.filled) << c.value;
}

// [SECTION] Splitters

struct SplitterTest : ControlsTest {
  View* left = nullptr;
  View* right = nullptr;
  Splitter* bar = nullptr;
  void SetUp() override {
    ControlsTest::SetUp();
    left = add(make_label({10, 10, 200, 290}, kOn, "left"), four_cc("left"));
    right = add(make_label({206, 10, 490, 290}, kOn, "right"), four_cc("rigt"));
    bar = add(make_splitter({200, 10, 206, 290}, kOn, splitter_flag::kSideways | splitter_flag::kFirstCollapses),
              four_cc("splt"));
    bar->link(0, 0, left);
    bar->link(1, 0, right);
    bar->limits[0] = 50;   // the left side at least 50
    bar->limits[2] = 100;  // the right side at least 100
    show();
  }
  void drag_to(int32_t x) {
    Point start = user.at(four_cc("splt"));
    user.press(start);
    user.move({window->content_to_screen({x, 0}).x, start.y});
    user.release({window->content_to_screen({x, 0}).x, start.y});
  }
};

TEST_F(SplitterTest, DraggingSharesTheRoomWithinTheLimits) {
  drag_to(300 + 3);  // the pointer was in the middle of the bar
  EXPECT_EQ(bar->bounds.left, 300);
  EXPECT_EQ(left->bounds.right, 300);
  EXPECT_EQ(right->bounds.left, 306);
  EXPECT_EQ(platform.cursor, Cursor::kResizeSideways);  // released over the bar: still the resize cursor
  drag_to(480);  // the right side keeps its 100 pixels
  EXPECT_EQ(bar->bounds.left, 490 - 6 - 100);
  EXPECT_EQ(platform.cursor, Cursor::kArrow);  // released away from the bar: the arrow
  drag_to(40);  // the left side keeps its 50
  EXPECT_EQ(bar->bounds.left, 60);
  EXPECT_TRUE(left->visible());
}

TEST_F(SplitterTest, ASideCollapsesNearItsFarEdgeAndComesBack) {
  Point start = user.at(four_cc("splt"));
  user.press(start);
  EXPECT_EQ(platform.cursor, Cursor::kResizeSideways);  // the sideways resize cursor while held
  int32_t y = start.y;
  user.move({window->content_to_screen({15, 0}).x, y});  // within 10 of the left edge
  EXPECT_FALSE(left->visible());
  EXPECT_EQ(bar->bounds.left, 10);
  EXPECT_TRUE(bar->collapsed(0));
  user.move({window->content_to_screen({150, 0}).x, y});
  EXPECT_TRUE(left->visible());
  EXPECT_EQ(left->bounds.right, 147);
  user.release({window->content_to_screen({150, 0}).x, y});
}

// [SECTION] Text boxes

struct TextBoxTest : ControlsTest {
  TextBox* box = nullptr;
  void make(uint8_t options, uint32_t command = 60) {
    box = add(make_text_box({10, 10, 300, 36}, kOn, command, options), four_cc("text"));
    show();
    layer.activate(window);
    user.click(four_cc("text"));  // the focus, from a click
  }
};

TEST_F(TextBoxTest, TypedTextInEveryCharacterAndTheChangedNotice) {
  make(text_option::kChangedNotice);
  EXPECT_TRUE(box->active());
  user.type("caf\xE9 ");
  user.key(Key::kDigit1, Mod::kShift, '!');  // a character that needs Shift
  user.key(Key::kNone, {}, 0x80);            // the euro sign, from an input method
  EXPECT_EQ(box->text(), "caf\xE9 !\x80");
  // One changed notice until the application clears flag 0x1000.
  ASSERT_EQ(user.notices.size(), 1u);
  EXPECT_EQ(user.notices[0].kind, 3u);
  EXPECT_EQ(user.notices[0].command, 60u);
  box->flags &= static_cast<uint16_t>(~view_flag::kChanged);
  user.key(Key::kBackspace, {}, 8);
  EXPECT_EQ(user.notices.size(), 2u);
  EXPECT_EQ(box->text(), "caf\xE9 !");
}

TEST_F(TextBoxTest, SelectingByMouseAndKeysAndTheClipboard) {
  make(0);
  box->set_text("alpha beta gamma");
  Font f = font_for_number(2);
  Rect area = box->text_area();
  auto x_of = [&](std::string_view prefix) { return area.left + measure_text(f, prefix); };
  Point origin = window->content_to_screen({0, 0});
  int32_t y = user.at(four_cc("text")).y;
  // Drag from inside "beta" to inside "gamma".
  user.press({origin.x + x_of("alpha ") + 1, y});
  user.move({origin.x + x_of("alpha beta g") + 1, y});
  user.release({origin.x + x_of("alpha beta g") + 1, y});
  EXPECT_EQ(box->engine.selected_text(), "beta g");
  // Shift-Alt-Right extends by a word; Control-C copies with CR LF ends.
  user.key(Key::kRight, Mod::kShift | Mod::kAlt);
  EXPECT_EQ(box->engine.selected_text(), "beta gamma");
  // Two lines need a box that shows two (a box of one line takes pasted
  // line ends as spaces).
  set_view_bounds(box, {10, 10, 300, 60});
  box->set_text("one\rtwo");
  user.key(Key::kA, Mod::kControl, 'a');
  user.key(Key::kC, Mod::kControl, 'c');
  EXPECT_EQ(platform.clipboard, "one\r\ntwo");
  // Pasting turns CR LF back into CR.
  platform.clipboard = "x\r\ny";
  user.key(Key::kEnd);
  user.key(Key::kV, Mod::kControl, 'v');
  EXPECT_EQ(box->text(), "one\rtwox\ry");
  // A double click selects a word.
  box->set_text("alpha beta gamma");
  Point word{origin.x + x_of("alpha be"), y};
  PlatformEvent down = platform_mouse(PlatformEvent::kMouseDown, window->native.handle,
                                      word.x - window->native.frame.left, word.y - window->native.frame.top);
  down.double_click = true;
  platform.send(down);
  platform.release(window->native.handle, down.x, down.y);
  EXPECT_EQ(box->engine.selected_text(), "beta");
}

TEST_F(TextBoxTest, ReadOnlyAndNotSelectableBoxes) {
  struct Case {
    uint8_t options;
    bool copies;
  } cases[] = {{text_option::kReadOnly, true}, {text_option::kReadOnly | text_option::kNotSelectable, false}};
  make(0);
  for (const Case& c : cases) {
    box->set_options(c.options);
    box->set_text("fixed");
    box->select(0, 5);
    platform.clipboard = "before";
    user.type("x");
    user.key(Key::kBackspace, {}, 8);
    user.key(Key::kV, Mod::kControl, 'v');
    EXPECT_EQ(box->text(), "fixed");
    user.key(Key::kC, Mod::kControl, 'c');
    EXPECT_EQ(platform.clipboard, c.copies ? "fixed" : "before");
  }
  box->set_editable(true);
  user.key(Key::kEnd);
  user.type("y");
  EXPECT_EQ(box->text(), "fixedy");
}

TEST_F(TextBoxTest, EscapeAndTheEnterNotice) {
  struct Case {
    uint8_t options;
    Key key;
    bool enter_notice;
  } cases[] = {
      {text_option::kEnterNotice, Key::kReturn, true},
      {text_option::kEnterNotice, Key::kKeypadEnter, true},
      {text_option::kKeypadEnterNotice, Key::kKeypadEnter, true},
      {text_option::kKeypadEnterNotice, Key::kReturn, false},
      {0, Key::kReturn, false},
  };
  make(0);
  for (const Case& c : cases) {
    box->set_options(c.options);
    user.notices.clear();
    user.key(c.key, {}, '\r');
    bool sent = !user.notices.empty() && user.notices[0].kind == 7;
    EXPECT_EQ(sent, c.enter_notice) << int(c.options) << " " << int(code_of(c.key));
  }
  box->set_options(text_option::kEscapeClears);
  box->set_text("gone soon");
  user.key(Key::kEscape, {}, 27);
  EXPECT_EQ(box->text(), "");
  box->set_options(0);
  box->set_text("stays");
  user.key(Key::kEscape, {}, 27);
  EXPECT_EQ(box->text(), "stays");
}

TEST_F(TextBoxTest, DroppedTextGoesInAtTheDropPointOfAnEditableBox) {
  make(text_option::kChangedNotice);
  box->set_text("ab");
  DroppedData data({}, std::string("XY"));
  MouseEvent m;
  m.x = box->text_area().left + measure_text(font_for_number(2), "a");
  m.y = (box->bounds.top + box->bounds.bottom) / 2;
  m.drag_data = &data;
  EXPECT_TRUE(root->drag_enter(m));
  EXPECT_TRUE(root->drop(m));
  EXPECT_EQ(box->text(), "aXYb");
  EXPECT_EQ(user.notices.size(), 1u);  // a change like any other
  box->set_options(text_option::kReadOnly);
  EXPECT_FALSE(root->drag_enter(m));
  EXPECT_FALSE(root->drop(m));
  DroppedData files({"/tmp"});
  m.drag_data = &files;
  box->set_editable(true);
  EXPECT_FALSE(root->drag_enter(m));  // files are not text
  EXPECT_EQ(box->text(), "aXYb");
}

TEST_F(TextBoxTest, TypedTextInEveryScriptWithItsEncoding) {
  make(text_option::kChangedNotice);
  NativeHandle w = window->native.handle;
  platform.type_utf8(w, "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");  // "привет"
  EXPECT_EQ(box->text(), "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
  EXPECT_EQ(box->encoding(), 1);
  EXPECT_EQ(user.notices.size(), 1u);
  // Back to Windows-1252 once the last such character goes.
  box->set_text("caf\xC3\xA9 \xE5\x86\x99", 1);
  EXPECT_EQ(box->encoding(), 1);
  user.key(Key::kBackspace, {}, 8);
  EXPECT_EQ(box->text(), "caf\xE9 ");
  EXPECT_EQ(box->encoding(), 0);
  EXPECT_EQ(box->text_utf8(), "caf\xC3\xA9 ");
}

TEST_F(TextBoxTest, AnInputMethodsCompositionShowsUntilCommitted) {
  make(0);
  NativeHandle w = window->native.handle;
  box->set_text("a");
  struct Step {
    const char* composing;  // null: commit `commit`
    const char* commit;
    const char* text_after;
    const char* composition_after;
  };
  const Step steps[] = {
      {"\xE3\x81\xAB", nullptr, "a", "\xE3\x81\xAB"},                          // に
      {"\xE3\x81\xAB\xE3\x81\xBB", nullptr, "a", "\xE3\x81\xAB\xE3\x81\xBB"},  // にほ
      {nullptr, "\xE6\x97\xA5\xE6\x9C\xAC", "a\xE6\x97\xA5\xE6\x9C\xAC", ""},  // 日本
      {"x", nullptr, "a\xE6\x97\xA5\xE6\x9C\xAC", "x"},
      {"", nullptr, "a\xE6\x97\xA5\xE6\x9C\xAC", ""},  // composing given up
  };
  for (const Step& s : steps) {
    if (s.composing) platform.compose(w, s.composing);
    else platform.type_utf8(w, s.commit);
    EXPECT_EQ(box->text(), s.text_after);
    EXPECT_EQ(box->composition(), s.composition_after);
  }
  EXPECT_EQ(box->encoding(), 1);
  // The box shows the composition: its picture differs from the box without.
  settle();
  auto picture = [&] {
    layer.update_all();
    const DrawContext* p = platform.window(w)->picture.get();
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < p->height(); ++y)
      for (int32_t x = 0; x < p->width(); ++x) pixels.push_back(p->pixel(x, y));
    return pixels;
  };
  auto without = picture();
  platform.compose(w, "\xE3\x81\xAB");
  EXPECT_NE(picture(), without);
}

// A composition goes with the keys: Tab to another box takes it off the
// first, and what is typed next goes to the second.
TEST_F(TextBoxTest, ACompositionLeavesWithTheKeys) {
  make(0);
  TextBox* other = add(make_text_box({10, 50, 300, 76}, kOn, 61, 0), four_cc("tex2"));
  layer.activate(window);
  user.click(four_cc("text"));
  NativeHandle w = window->native.handle;
  platform.compose(w, "\xE3\x81\xAB");  // に
  ASSERT_EQ(box->composition(), "\xE3\x81\xAB");
  user.key(Key::kTab, {}, '\t');
  ASSERT_TRUE(other->active());
  EXPECT_EQ(box->composition(), "");
  platform.type_utf8(w, "\xE6\x97\xA5");  // 日
  EXPECT_EQ(box->text(), "");
  EXPECT_EQ(other->text(), "\xE6\x97\xA5");
}

// The window system learns where the caret stands (an input method shows
// its candidates there): in the frame, inside the box, moving on as
// characters are typed.
TEST_F(TextBoxTest, TheCaretsSpotGoesToTheWindowSystem) {
  make(0);
  NativeHandle w = window->native.handle;
  const Insets& in = window->native.insets;
  std::vector<int32_t> lefts;
  for (const char* typed : {"", "ab", "\xD0\xBF\xD1\x80"}) {  // then "пр"
    SCOPED_TRACE(typed);
    if (*typed) platform.type_utf8(w, typed);
    settle();
    layer.update_all();
    ASSERT_EQ(platform.text_input_spot.first, w);
    const Rect& spot = platform.text_input_spot.second;
    EXPECT_GE(spot.left, in.left + 10);
    EXPECT_LT(spot.right, in.left + 300);
    EXPECT_GE(spot.top, in.top + 10);
    EXPECT_LE(spot.bottom, in.top + 36);
    EXPECT_GT(spot.height(), 0);
    lefts.push_back(spot.left);
  }
  EXPECT_LT(lefts[0], lefts[1]);
  EXPECT_LT(lefts[1], lefts[2]);
}

TEST_F(TextBoxTest, PastedLineEndsKeepTheWordsApartInABoxOfOneLine) {
  make(0);
  const char* clipboards[] = {"alpha\nbeta", "alpha\r\nbeta", "alpha\rbeta", "alpha\nbeta\n"};
  for (const char* c : clipboards) {
    box->set_text("");
    platform.clipboard = c;
    user.key(Key::kV, Mod::kControl, 'v');
    EXPECT_EQ(box->text(), "alpha beta") << c;
  }
  // The clipboard carries UTF-8 both ways.
  box->set_text("\xD0\xB6 caf\xC3\xA9", 1);
  user.key(Key::kA, Mod::kControl, 'a');
  user.key(Key::kC, Mod::kControl, 'c');
  EXPECT_EQ(platform.clipboard, "\xD0\xB6 caf\xC3\xA9");
  platform.clipboard = "\xE5\x86\x99";
  box->set_text("x");
  user.key(Key::kV, Mod::kControl, 'v');
  EXPECT_EQ(box->text(), "x\xE5\x86\x99");
  EXPECT_EQ(box->encoding(), 1);
}

TEST_F(TextBoxTest, TextDroppedOnTheWindowArrivesInEveryScript) {
  make(0);
  box->set_text("ab");
  NativeHandle w = window->native.handle;
  Point at = window->content_to_screen({box->text_area().left + measure_text(font_for_number(2), "a"),
                                        (box->bounds.top + box->bounds.bottom) / 2});
  platform.drop_text(w, at.x - window->native.frame.left, at.y - window->native.frame.top, "\xD0\xB6\nx");
  EXPECT_EQ(box->text(), "a\xD0\xB6 xb");
  EXPECT_EQ(box->encoding(), 1);
}

TEST_F(ControlsTest, AnInnerContainerHandlesTabWhenNoOuterOneDoes) {
  root->key_options = 0;
  auto panel = make_container({0, 0, 300, 100}, kOn);
  panel->key_options = kTabMovesFocus;
  panel->id = four_cc("panl");
  Container* p = static_cast<Container*>(root->adopt(std::move(panel)));
  p->adopt(make_text_box({10, 10, 100, 36}, kOn, 0, 0))->id = four_cc("in_1");
  p->adopt(make_text_box({110, 10, 200, 36}, kOn, 0, 0))->id = four_cc("in_2");
  root->set_focused_child(p);
  show();
  layer.activate(window);
  user.key(Key::kTab, {}, '\t');
  EXPECT_EQ(focused_leaf(*root)->id, four_cc("in_1"));
  user.key(Key::kTab, {}, '\t');
  EXPECT_EQ(focused_leaf(*root)->id, four_cc("in_2"));
  EXPECT_TRUE(user.view(four_cc("in_2"))->active());
  EXPECT_FALSE(user.view(four_cc("in_1"))->active());
}

}  // namespace
}  // namespace vh
