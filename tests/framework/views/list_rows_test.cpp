// The row list driven as a user drives it: clicks with Shift, Control,
// Command and Alt, double clicks, right clicks, drags, keys, typed text and
// the wheel, through the window layer of a headless window. Tables hold
// the cases; rows where several inputs must behave alike sit side by side.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "framework/platform/popup_menu.h"
#include "list_fixture.h"

namespace vh {
namespace {

using namespace list_option;

// "2-4,7" for rows 2, 3, 4 and 7.
std::string selection_text(const RowList& rows) {
  // Walks the stored ranges in order and prints a one-row range as a single number and a wider one
  // as "first-last". An empty selection prints "", which the tables use for "nothing selected".
  std::string s;
  for (const auto& r : rows.selection().ranges()) {
    if (!s.empty()) s += ",";
    s += std::to_string(r.first);
    if (r.last != r.first) s += "-" + std::to_string(r.last);
  }
  return s;
}

// Does the reverse of selection_text. It clears first, so the text becomes the whole selection,
// then splits on commas and selects each part as a range. For "2-4,7" it calls select_range(2, 4)
// and then select_range(7, 7). An empty text leaves nothing selected because the loop never runs.
void select_text(RowList& rows, const std::string& text) {
  rows.deselect_all();
  size_t i = 0;
  while (i < text.size()) {
    size_t comma = text.find(',', i);
    // Once no comma remains, npos takes the rest of the text as the last part.
    std::string part = text.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
    size_t dash = part.find('-');
    int a = std::stoi(part.substr(0, dash));
    // A part without a dash names one row, so both ends get the same number.
    int b = dash == std::string::npos ? a : std::stoi(part.substr(dash + 1));
    rows.select_range(a, b);
    // The last part has no comma after it, so the loop stops here before i would be set from npos
    // + 1.
    if (comma == std::string::npos) break;
    i = comma + 1;
  }
}

// Modifier bits given to click, press, release and key. Cases combine them with |, as in the
// modifiers field of the tables.
constexpr uint32_t kShift = 0x08, kControl = 0x01, kAlt = 0x02, kCommand = 0x10;

// ListWindow supplies the window, the input helpers and the recorded notices and commands. This
// fixture adds one list per case and counts what that list's callbacks receive.
struct RowListTest : test::ListWindow {
  ListView* list = nullptr;
  int drags = 0;
  std::string typed;

  // make adds a new list rather than replacing one, so tests that rebuild first call remove_child.
  // The 18 passed to make_list is the step the wheel test depends on: 3 * 18 per notch, and a
  // max_y of rows * 18 minus the content height.
  void make(uint32_t options, int32_t rows = 40, uint32_t scroller = scroller_option::kVerticalBar) {
    list = add(make_list({10, 10, 210, 210}, creation::kVisible, 77, scroller, 18, options));
    list->set_row_count(rows);
    // Only counts, so a test can check that one press starts exactly one drag.
    list->drag_start = [this](Point, Point, Modifiers) { ++drags; };
    // Keeps characters from code 32 upward in typed and claims every key by returning true. Tests
    // that need a different answer assign their own callback.
    list->key = [this](const KeyEvent& e) {
      if (e.character >= 32) typed += static_cast<char>(e.character);
      return true;
    };
  }
  // The middle of a row; for a row beyond the count, a point of the
  // list's body below the last row.
  Point at_row(int row) {
    // A row past the count has no rect, so the point sits 3 pixels above the bottom of the
    // scroller's content. The tables use row 30 on a 10-row list to reach this empty body.
    if (row >= list->rows().row_count()) {
      Rect content = list->scroller().content();
      return {(content.left + content.right) / 2, content.bottom - 3};
    }
    // The centre of the row's rect, so the point falls inside the row whatever its height.
    Rect r = list->rows().row_rect(row);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

// [SECTION] Clicks and drags

struct Action {
  // Each kind maps to one input helper in the switch below. to_row is read only by kDrag, as the
  // last row the drag reaches.
  enum Kind { kClick, kDoubleClick, kRightClick, kDrag, kPressOnly } kind;
  int row, to_row = -1;
  uint32_t modifiers = 0;
};

// before and after use the selection_text format, options builds the list, and actions run in
// order.
struct GestureCase {
  const char* name;
  uint32_t options;
  const char* before;
  std::vector<Action> actions;
  const char* after;
  // Notices as "kind:row" separated by spaces.
  const char* notices;
};

// Prints the recorded notices in arrival order as "kind:value" joined by spaces. For example "3:-1
// 5:4" is a kind-3 notice carrying -1 followed by a kind-5 notice carrying 4. No notices prints
// "".
std::string notice_text(const std::vector<std::pair<uint32_t, int32_t>>& n) {
  std::string s;
  for (auto [kind, value] : n) s += (s.empty() ? "" : " ") + std::to_string(kind) + ":" + std::to_string(value);
  return s;
}

TEST_F(RowListTest, GesturesChangeTheSelectionAsTheUserExpects) {
  // Nearly every case includes kSelectionNotices so that its notices column means something. The
  // "no notices" case passes 0 to show what happens without it.
  const uint32_t multi = kSelectionNotices;
  // Example: "shift-click below the selection" starts from "2-3", shift-clicks row 6 and expects
  // "2-6" with one 3:-1. Drag cases expect one notice per row that changed the selection:
  // control-dragging rows 2 to 6 enters five rows and gives five notices.
  const GestureCase cases[] = {
      {"plain click selects only the row", multi, "3-5", {{Action::kClick, 8}}, "8", "3:-1"},
      {"plain click on the only selected row changes nothing", multi, "8", {{Action::kClick, 8}}, "8", ""},
      {"shift-click with nothing selected adds the row only", multi, "", {{Action::kClick, 4, -1, kShift}}, "4", "3:-1"},
      {"shift-click below the selection", multi, "2-3", {{Action::kClick, 6, -1, kShift}}, "2-6", "3:-1"},
      {"shift-click above the selection", multi, "5-6", {{Action::kClick, 2, -1, kShift}}, "2-6", "3:-1"},
      {"shift-click inside the span cuts it", multi, "2-8", {{Action::kClick, 4, -1, kShift}}, "2-4", "3:-1"},
      {"control-click adds", multi, "2", {{Action::kClick, 5, -1, kControl}}, "2,5", "3:-1"},
      {"command-click adds", multi, "2", {{Action::kClick, 5, -1, kCommand}}, "2,5", "3:-1"},
      {"alt-click adds", multi, "2", {{Action::kClick, 5, -1, kAlt}}, "2,5", "3:-1"},
      {"control-click on a selected row removes it", multi, "2,5", {{Action::kClick, 5, -1, kControl}}, "2", "3:-1"},
      {"a plain click toggles with option 0x002", multi | kClickToggles, "2", {{Action::kClick, 5}}, "2,5", "3:-1"},
      {"control-drag adds every row entered", multi, "", {{Action::kDrag, 2, 6, kControl}}, "2-6", "3:-1 3:-1 3:-1 3:-1 3:-1"},
      {"control-drag from a selected row removes", multi, "0-9", {{Action::kDrag, 3, 6, kControl}}, "0-2,7-9",
       "3:-1 3:-1 3:-1 3:-1"},
      {"shift-drag extends the range", multi, "2", {{Action::kDrag, 4, 7, kShift}}, "2-7", "3:-1 3:-1 3:-1 3:-1"},
      {"a plain drag leaves the first row selected", multi, "", {{Action::kDrag, 4, 7}}, "4", "3:-1"},
      {"single: a click selects only the row", kSingleSelection | multi, "3", {{Action::kClick, 6}}, "6", "3:-1"},
      {"single: control-click on the selected row leaves nothing", kSingleSelection | multi, "3",
       {{Action::kClick, 3, -1, kControl}}, "", "3:-1"},
      {"single: command-click on the selected row leaves nothing", kSingleSelection | multi, "3",
       {{Action::kClick, 3, -1, kCommand}}, "", "3:-1"},
      {"single: control-click elsewhere selects only it", kSingleSelection | multi, "3",
       {{Action::kClick, 6, -1, kControl}}, "6", "3:-1"},
      {"fixed selection ignores clicks", kFixedSelection | multi, "3", {{Action::kClick, 6}, {Action::kDoubleClick, 7}},
       "3", ""},
      {"a click below the last row deselects all", multi, "1-2", {{Action::kClick, 30}}, "", "3:-1"},
      {"no notices without option 0x080", 0, "1", {{Action::kClick, 4}, {Action::kClick, 5, -1, kShift}}, "4-5", ""},
      {"double click opens (multiple)", multi | kDoubleClickOpens, "", {{Action::kDoubleClick, 4}}, "4", "3:-1 5:4"},
      {"double click opens (single)", kSingleSelection | multi | kDoubleClickOpens, "", {{Action::kDoubleClick, 4}}, "4",
       "3:-1 5:4"},
      {"a double click without 0x100 only selects", multi, "", {{Action::kDoubleClick, 4}}, "4", "3:-1"},
      {"right click on an unselected row selects it", multi | kContextMenu, "1-2", {{Action::kRightClick, 5}}, "5",
       "3:-1"},
      {"control-click is the context click with 0x010", multi | kContextMenu, "1-2",
       {{Action::kClick, 5, -1, kControl}}, "5", "3:-1"},
      {"right click on a selected row keeps the selection", multi | kContextMenu, "1-3", {{Action::kRightClick, 2}},
       "1-3", ""},
      {"right click on no row deselects", multi | kContextMenu, "1-3", {{Action::kRightClick, 30}}, "", "3:-1"},
      {"pressing a selected row keeps the selection for dragging", multi | kDragSelection, "2-4",
       {{Action::kClick, 3}}, "2-4", ""},
      {"pressing an unselected row with 0x020 selects only it", multi | kDragSelection, "2-4", {{Action::kClick, 7}},
       "7", "3:-1"},
      {"menu style: the selection follows, the release clicks", kMenuStyle | kSingleSelection, "",
       {{Action::kDrag, 2, 5}}, "5", "1:5"},
      {"button rows: selected while pressed, clicked on release", kButtonRows | kSingleSelection | multi, "",
       {{Action::kClick, 3}}, "", "3:-1 3:-1 1:3"},
      {"button rows: double click opens", kButtonRows | kDoubleClickOpens, "", {{Action::kDoubleClick, 3}}, "",
       "1:3 5:3"},
  };
  // Every case rebuilds a 10-row list so that options and selection never carry over. Removing the
  // old list first keeps only one list in the window.
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    root()->remove_child(list);
    make(c.options, 10);
    select_text(list->rows(), c.before);
    // Cleared after select_text, so only notices caused by the gestures are compared.
    notices.clear();
    for (const Action& a : c.actions) {
      switch (a.kind) {
        case Action::kClick: click(at_row(a.row), a.modifiers); break;
        // double_click takes no modifiers, so the modifiers field of a kDoubleClick action has no
        // effect.
        case Action::kDoubleClick: double_click(at_row(a.row)); break;
        // The trailing 2 is the only difference from kClick and is what makes this a right click.
        case Action::kRightClick: click(at_row(a.row), a.modifiers, 2); break;
        case Action::kDrag: {
          // Row by row, as a hand moves.
          press(at_row(a.row), a.modifiers);
          // Passing through each row in between enters every row once.
          // AFastDragAddsEveryRowItCrossed covers a move that skips rows.
          for (int r = a.row + 1; r <= a.to_row; ++r) move(at_row(r));
          // The release lands on the last row. In menu style that row is the one reported, as in
          // "1:5".
          release(at_row(a.to_row), a.modifiers);
          break;
        }
        case Action::kPressOnly: press(at_row(a.row), a.modifiers); break;
      }
    }
    EXPECT_EQ(selection_text(list->rows()), c.after);
    EXPECT_EQ(notice_text(notices), c.notices);
  }
}

TEST_F(RowListTest, RowsBelowTheListHitNothing) {
  // row_at gives -1 at y = bottom of the last row, at one pixel above row 0, and at x = right, so
  // each row rect's right and bottom edges lie outside the row.
  make(kSelectionNotices, 12);
  EXPECT_EQ(list->rows().row_at(at_row(11)), 11);
  Rect last = list->rows().row_rect(11);
  EXPECT_EQ(list->rows().row_at({last.left + 1, last.bottom}), -1);
  EXPECT_EQ(list->rows().row_at({last.left + 1, list->rows().row_rect(0).top - 1}), -1);
  EXPECT_EQ(list->rows().row_at({last.right, last.top}), -1);  // outside the horizontal extent
}

TEST_F(RowListTest, AFastDragAddsEveryRowItCrossed) {
  // A single move from row 2 to row 9 must still add rows 3 to 8. The list therefore fills in the
  // skipped span instead of adding only the row under the pointer.
  make(kSelectionNotices, 30);
  press(at_row(2), kControl);
  move(at_row(9));  // one move over seven rows
  release(at_row(9), kControl);
  EXPECT_EQ(selection_text(list->rows()), "2-9");
}

TEST_F(RowListTest, DraggingASelectionStartsPastTheSlop) {
  // With kDragSelection, pressing an already selected row keeps "2-4". A drag begins only once the
  // pointer leaves the slop: an offset of (3, 4) starts nothing, (0, 5) starts one.
  make(kDragSelection, 12);
  select_text(list->rows(), "2-4");
  Point p = at_row(3);
  press(p);
  move({p.x + 3, p.y + 4});  // within 3 across and 4 down: not yet
  EXPECT_EQ(drags, 0);
  move({p.x, p.y + 5});
  EXPECT_EQ(drags, 1);
  move({p.x, p.y + 30});
  release({p.x, p.y + 30});
  EXPECT_EQ(drags, 1);  // once per press
  EXPECT_EQ(selection_text(list->rows()), "2-4");
}

TEST_F(RowListTest, TheContextMenuShowsWhatTheCallbackFilledAndSendsItsCommand) {
  make(kContextMenu | kSelectionNotices, 12);
  // -2 means the callback never ran, which keeps it apart from -1, the value used elsewhere in
  // these tests for no row.
  int32_t asked_for = -2;
  list->context_menu = [&](int32_t row, PopupMenu& menu, Modifiers) {
    asked_for = row;
    // 4242 is the command the window must send when this item is chosen.
    menu.add_item(MenuItem{4242, "Show Info", 0, 0, 0, 0, false});
    return true;
  };
  // The menu is checked right after the press, with no release, so the right-button press alone
  // must open it.
  press(at_row(5), 0, 2);
  EXPECT_EQ(asked_for, 5);
  ASSERT_TRUE(window->current_menu && window->current_menu->is_open());
  window->current_menu->choose(0);
  // commands holds what the window sent; back() is the most recent.
  EXPECT_EQ(commands.back(), 4242u);
  // A callback that answers no shows nothing.
  list->context_menu = [&](int32_t, PopupMenu&, Modifiers) { return false; };
  // Dropping the old menu means the next check sees only a menu that this click could have opened.
  window->current_menu.reset();
  // With kContextMenu set, a control-click is the context click, so it reaches the new callback.
  click(at_row(6), kControl);
  EXPECT_FALSE(window->current_menu && window->current_menu->is_open());
}

// [SECTION] Keys

struct KeyCase {
  const char* name;
  uint32_t options;
  int rows;
  const char* before;
  Key key;
  uint32_t modifiers;
  const char* after;
};

TEST_F(RowListTest, KeysMoveTheSelection) {
  // Down and Right act alike, and so do Up and Left. Control and Command both jump to the ends.
  // Down from "3-6" follows the first selected row and gives "4". Empty lists and kFixedSelection
  // leave the selection unchanged.
  const KeyCase cases[] = {
      {"down with nothing selected selects row 0", 0, 12, "", Key::kDown, 0, "0"},
      {"up with nothing selected selects row 0", 0, 12, "", Key::kUp, 0, "0"},
      {"down moves below the first selected row", 0, 12, "3", Key::kDown, 0, "4"},
      {"right acts as down", 0, 12, "3", Key::kRight, 0, "4"},
      {"up moves above", 0, 12, "3", Key::kUp, 0, "2"},
      {"left acts as up", 0, 12, "3", Key::kLeft, 0, "2"},
      {"up at row 0 does nothing", 0, 12, "0", Key::kUp, 0, "0"},
      {"down at the last row does nothing", 0, 12, "11", Key::kDown, 0, "11"},
      {"down from a range follows its first row", 0, 12, "3-6", Key::kDown, 0, "4"},
      {"control-up goes to the top", 0, 12, "7", Key::kUp, kControl, "0"},
      {"command-up goes to the top", 0, 12, "7", Key::kUp, kCommand, "0"},
      {"control-down goes to the end", 0, 12, "3", Key::kDown, kControl, "11"},
      {"command-right goes to the end", 0, 12, "3", Key::kRight, kCommand, "11"},
      {"home without bars selects row 0", 0, 12, "5", Key::kHome, 0, "0"},
      {"end without bars selects the last row", 0, 12, "5", Key::kEnd, 0, "11"},
      {"down in an empty list does nothing", 0, 0, "", Key::kDown, 0, ""},
      {"end in an empty list does nothing", 0, 0, "", Key::kEnd, 0, ""},
      {"fixed selection ignores keys", kFixedSelection, 12, "5", Key::kDown, 0, "5"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    root()->remove_child(list);
    // Scroller 0 means no bars, so Home and End move the selection rather than scroll.
    // kSelectionNotices is always added so the notice count can be checked.
    make(c.options | kSelectionNotices, c.rows, 0);
    select_text(list->rows(), c.before);
    // Passed through selection_text so it compares with c.after in the same format.
    std::string before = selection_text(list->rows());
    notices.clear();
    key(c.key, c.modifiers);
    EXPECT_EQ(selection_text(list->rows()), c.after);
    // The selection-changed notice follows exactly when the key changed it.
    EXPECT_EQ(notices.size(), before == c.after ? 0u : 1u);
  }
}

TEST_F(RowListTest, KeysScrollTheChosenRowIntoView) {
  // The default scroller has the vertical bar. Control-Down selects row 199 and scrolls just far
  // enough for its bottom to meet the content bottom. Control-Up brings row 0's top back to the
  // content top.
  make(0, 200);
  key(Key::kDown, kControl);  // to the end
  Rect content = list->scroller().content();
  Rect last = list->rows().row_rect(199);
  EXPECT_EQ(last.bottom, content.bottom);
  key(Key::kUp, kControl);
  EXPECT_EQ(list->rows().row_rect(0).top, content.top);
}

TEST_F(RowListTest, WithBarsTheScrollerTakesHomeEndAndThePageKeys) {
  // With the bar, End scrolls to max_y and Home back to 0, and the selection stays "5". Page Down
  // from 0 scrolls by exactly one content height.
  make(0, 200);
  select_text(list->rows(), "5");
  key(Key::kEnd);
  EXPECT_EQ(selection_text(list->rows()), "5");  // scrolled, not selected
  EXPECT_EQ(list->scroller().y(), list->scroller().max_y());
  key(Key::kHome);
  EXPECT_EQ(list->scroller().y(), 0);
  key(Key::kPageDown);
  EXPECT_EQ(list->scroller().y(), list->scroller().content().height());
  key(Key::kPageUp);
  EXPECT_EQ(list->scroller().y(), 0);
}

TEST_F(RowListTest, EnterSendsTheFirstSelectedRowWhereTheListOpensRows) {
  struct Case {
    uint32_t options;
    Key key;
    int32_t expected;  // -2: not a notice; the key callback had it
  } cases[] = {
      {kDoubleClickOpens | kSingleSelection, Key::kReturn, 4},
      {kDoubleClickOpens | kSingleSelection, Key::kKeypadEnter, 4},
      {kButtonRows, Key::kReturn, 4},
      {kMenuStyle, Key::kReturn, -1},
      {kDoubleClickOpens, Key::kReturn, -1},
      {0, Key::kReturn, -2},
  };
  for (const Case& c : cases) {
    root()->remove_child(list);
    make(c.options, 12);
    list->rows().select_range(4, 6);
    notices.clear();
    bool to_callback = false;
    // The assignment yields true, so the callback both records the call and claims the key.
    list->key = [&](const KeyEvent&) { return to_callback = true; };
    key(c.key);
    if (c.expected == -2) {
      EXPECT_TRUE(notices.empty());
      EXPECT_TRUE(to_callback);
    } else {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0], (std::pair<uint32_t, int32_t>{7, c.expected}));
    }
  }
}

TEST_F(RowListTest, TypedTextGoesToTheKeyCallbackAndSelectsNothing) {
  // The typed bytes reach the key callback unchanged, including the last one above 127, and the
  // selection stays "2": typing does not select rows.
  make(kSingleSelection, 12);
  list->rows().select_only(2);
  type("Photos \xC4");
  EXPECT_EQ(typed, "Photos \xC4");
  EXPECT_EQ(selection_text(list->rows()), "2");
}

// [SECTION] Wheel

TEST_F(RowListTest, TheWheelScrollsThreeRowsANotchWithinTheContent) {
  // -120 is one notch and scrolls 3 rows down, 3 * 18 = 54. -240 adds 6 more rows, giving 9 * 18.
  // +30, a quarter notch, still moves one row up to 8 * 18. Very large values clamp at 0 and at
  // max_y.
  make(0, 100);
  Point inside = at_row(2);
  wheel(inside, -120);
  EXPECT_EQ(list->scroller().y(), 3 * 18);
  wheel(inside, -240);
  EXPECT_EQ(list->scroller().y(), 9 * 18);
  wheel(inside, 30);  // a fine wheel still moves a row
  EXPECT_EQ(list->scroller().y(), 8 * 18);
  wheel(inside, 32000);
  EXPECT_EQ(list->scroller().y(), 0);
  wheel(inside, -32000);
  EXPECT_EQ(list->scroller().y(), list->scroller().max_y());
  EXPECT_EQ(list->scroller().max_y(), 100 * 18 - list->scroller().content().height());
}

// [SECTION] The selection store

TEST(RowSelection, AgreesWithASetOfRowsUnderRandomChanges) {
  // The fixed seed makes the 4000 steps repeat exactly. The std::set of rows is the expected
  // answer for every step.
  std::mt19937 random(7);
  RowSelection ranges;
  std::set<int32_t> oracle;
  for (int step = 0; step < 4000; ++step) {
    // Ends fall in 0 to 299. One draw in eight collapses the range to a single row so that one-row
    // ranges get covered.
    int32_t a = static_cast<int32_t>(random() % 300), b = static_cast<int32_t>(random() % 300);
    int32_t lo = std::min(a, b), hi = std::max(a, b);
    bool reversed = a > b;  // the calls take the ends in either order
    if (random() % 8 == 0) hi = lo;
    // The calls receive the ends in their drawn order, while lo and hi drive the set.
    a = reversed ? hi : lo;
    b = reversed ? lo : hi;
    // Draws 0 and 1 add, 2 and 3 remove, and 4 truncates. truncate(hi) drops hi and every row
    // above it, matching the erase from lower_bound(hi).
    switch (random() % 5) {
      case 0:
      case 1:
        ranges.add(a, b);
        for (int32_t r = lo; r <= hi; ++r) oracle.insert(r);
        break;
      case 2:
      case 3:
        ranges.remove(a, b);
        for (int32_t r = lo; r <= hi; ++r) oracle.erase(r);
        break;
      default:
        ranges.truncate(hi);
        oracle.erase(oracle.lower_bound(hi), oracle.end());
    }
    // After each step this checks the count, first and last (-1 when empty), and a random probe.
    // The gap check means touching ranges must be merged: 2-3 and 4-5 may not stay apart.
    ASSERT_EQ(ranges.count(), static_cast<int64_t>(oracle.size()));
    ASSERT_EQ(ranges.first(), oracle.empty() ? -1 : *oracle.begin());
    ASSERT_EQ(ranges.last(), oracle.empty() ? -1 : *oracle.rbegin());
    for (size_t i = 1; i < ranges.ranges().size(); ++i)  // disjoint, apart and in order
      ASSERT_GT(ranges.ranges()[i].first, ranges.ranges()[i - 1].last + 1);
    int32_t probe = static_cast<int32_t>(random() % 300);
    ASSERT_EQ(ranges.contains(probe), oracle.count(probe) == 1);
  }
}

TEST_F(RowListTest, SelectingAllOfAMillionRowsHoldsOneRange) {
  // select_all returns true when it changed something and false when everything was already
  // selected. All million rows fit in one range. Shrinking to 500 rows drops the selected row
  // 999999, leaving a count of 0.
  make(0, 1'000'000);
  EXPECT_TRUE(list->rows().select_all());
  EXPECT_EQ(list->rows().selected_count(), 1'000'000);
  EXPECT_EQ(list->rows().selection().ranges().size(), 1u);
  EXPECT_FALSE(list->rows().select_all());  // nothing changed
  list->rows().select_only(999'999);
  key(Key::kUp);
  EXPECT_EQ(selection_text(list->rows()), "999998");
  list->set_row_count(500);  // rows beyond the count leave the selection
  EXPECT_EQ(list->rows().selected_count(), 0);
}

}  // namespace
}  // namespace vh
