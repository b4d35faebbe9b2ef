// The row list driven as a user drives it: clicks with Shift, Control,
// Command and Alt, double clicks, right clicks, drags, keys, typed text and
// the wheel, through the window layer of a headless window. Tables hold
// the cases; rows where several inputs must behave alike sit side by side.
//
// [SECTION] Clicks and drags
// [SECTION] Keys
// [SECTION] Typing to select
// [SECTION] Wheel
// [SECTION] The selection store
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "framework/windows/popup_menu.h"
#include "list_fixture.h"

namespace vh {
namespace {

using namespace list_option;

// "2-4,7" for rows 2, 3, 4 and 7.
std::string selection_text(const RowList& rows) {
  std::string s;
  // Each range prints as its first row, or as "first-last" when it spans more than one row, and
  // ranges are joined by commas in the order the selection returns them; an empty selection gives
  // "".
  for (const auto& r : rows.selection().ranges()) {
    if (!s.empty()) s += ",";
    s += std::to_string(r.first);
    if (r.last != r.first) s += "-" + std::to_string(r.last);
  }
  return s;
}

// Reads the form selection_text writes and makes it the list's whole selection: everything is
// deselected first, then each comma-separated part becomes one select_range call, so "2-4,7" calls
// select_range(2, 4) and then select_range(7, 7). An empty text leaves nothing selected. A part
// that does not start with digits makes std::stoi throw.
void select_text(RowList& rows, const std::string& text) {
  rows.deselect_all();
  size_t i = 0;
  while (i < text.size()) {
    size_t comma = text.find(',', i);
    // For the last part there is no comma, so npos takes the rest of the text.
    std::string part = text.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
    size_t dash = part.find('-');
    int a = std::stoi(part.substr(0, dash));
    int b = dash == std::string::npos ? a : std::stoi(part.substr(dash + 1));
    rows.select_range(a, b);
    if (comma == std::string::npos) break;
    i = comma + 1;
  }
}

// Modifier bits that the fixture's click, press, release and key helpers take; each is one bit, so
// they combine with |.
constexpr uint32_t kShift = 0x08, kControl = 0x01, kAlt = 0x02, kCommand = 0x10;

// Builds one list inside the fixture's headless window and records what its drag and key callbacks
// see, so tests can check them after driving input.
struct RowListTest : test::ListWindow {
  // Set by make; the table-driven tests remove it from the root before each new make so that only
  // one list receives input.
  ListView* list = nullptr;
  // Counts drag_start calls; DraggingASelectionStartsPastTheSlop expects it to reach 1 and then
  // stay there.
  int drags = 0;
  // Collects the printable characters that reach the list's key callback, which shows whether the
  // list kept a letter or passed it on.
  std::string typed;

  // The 18 given to make_list is the row height that the page and wheel tests divide and multiply
  // by. Scroller options default to a vertical bar; the key table passes 0 to have none.
  void make(uint32_t options, int32_t rows = 40, uint32_t scroller = scroller_option::kVerticalBar) {
    list = add(make_list({10, 10, 210, 210}, creation::kVisible, 77, scroller, 18, options));
    list->set_row_count(rows);
    // Replaces any earlier callback, so drags counts only for this list.
    list->drag_start = [this](Point, Point, Modifiers) { ++drags; };
    list->key = [this](const KeyEvent& e) {
      // Characters below 32 are not recorded. The callback returns true for every key it gets.
      if (e.character >= 32) typed += static_cast<char>(e.character);
      return true;
    };
  }
  // The middle of a row; for a row beyond the count, a point of the
  // list's body below the last row.
  Point at_row(int row) {
    // A row past the count, such as row 30 in a ten-row list, gives a point three pixels above the
    // bottom of the content, where no row lies.
    if (row >= list->rows().row_count()) {
      Rect content = list->scroller().content();
      return {(content.left + content.right) / 2, content.bottom - 3};
    }
    Rect r = list->rows().row_rect(row);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

// [SECTION] Clicks and drags

struct Action {
  // kPressOnly presses without releasing, which leaves the gesture open.
  enum Kind { kClick, kDoubleClick, kRightClick, kDrag, kPressOnly } kind;
  // to_row is read only by kDrag and stays -1 otherwise.
  int row, to_row = -1;
  uint32_t modifiers = 0;
};

// One table row: options for make, the selection before and after in selection_text form, and the
// actions played in order between them.
struct GestureCase {
  const char* name;
  uint32_t options;
  const char* before;
  std::vector<Action> actions;
  const char* after;
  // Notices as "kind:row" separated by spaces.
  const char* notices;
};

// Joins (kind, value) pairs as "kind:value" with spaces, so {{3, -1}, {5, 4}} becomes "3:-1 5:4"
// and no notices give "".
std::string notice_text(const std::vector<std::pair<uint32_t, int32_t>>& n) {
  std::string s;
  for (auto [kind, value] : n) s += (s.empty() ? "" : " ") + std::to_string(kind) + ":" + std::to_string(value);
  return s;
}

TEST_F(RowListTest, GesturesChangeTheSelectionAsTheUserExpects) {
  // Despite its name this holds only kSelectionNotices, so the list's notices are recorded for
  // comparison; the 0x080 case leaves it out to show that none arrive.
  const uint32_t multi = kSelectionNotices;
  // In "control-drag adds every row entered" the five notices match rows 2 to 6, one for each row
  // the drag adds.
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
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case builds a new list, so options, callbacks and scroll position from the case before
    // cannot leak in.
    root()->remove_child(list);
    // Ten rows, so the tables' row 30 falls below the last row.
    make(c.options, 10);
    select_text(list->rows(), c.before);
    // Cleared after select_text, so only notices caused by the actions are compared.
    notices.clear();
    for (const Action& a : c.actions) {
      switch (a.kind) {
        case Action::kClick: click(at_row(a.row), a.modifiers); break;
        // double_click takes no modifiers, so a double click in the table is always plain.
        case Action::kDoubleClick: double_click(at_row(a.row)); break;
        // The trailing 2 is the button number this file uses for a right click.
        case Action::kRightClick: click(at_row(a.row), a.modifiers, 2); break;
        case Action::kDrag: {
          // Row by row, as a hand moves.
          press(at_row(a.row), a.modifiers);
          // Moves through every row in between. A to_row above row gives no moves, only the press
          // and the release.
          for (int r = a.row + 1; r <= a.to_row; ++r) move(at_row(r));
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
  make(kSelectionNotices, 12);
  EXPECT_EQ(list->rows().row_at(at_row(11)), 11);
  Rect last = list->rows().row_rect(11);
  // A point on the last row's bottom edge already misses every row, as does a point just above row
  // 0 and one on row 11's right edge.
  EXPECT_EQ(list->rows().row_at({last.left + 1, last.bottom}), -1);
  EXPECT_EQ(list->rows().row_at({last.left + 1, list->rows().row_rect(0).top - 1}), -1);
  EXPECT_EQ(list->rows().row_at({last.right, last.top}), -1);  // outside the horizontal extent
}

TEST_F(RowListTest, AFastDragAddsEveryRowItCrossed) {
  make(kSelectionNotices, 30);
  press(at_row(2), kControl);
  // The list gets no moves for rows 3 to 8, yet the expected "2-9" includes them, so the rows
  // crossed must be filled in.
  move(at_row(9));  // one move over seven rows
  release(at_row(9), kControl);
  EXPECT_EQ(selection_text(list->rows()), "2-9");
}

TEST_F(RowListTest, DraggingASelectionStartsPastTheSlop) {
  make(kDragSelection, 12);
  select_text(list->rows(), "2-4");
  Point p = at_row(3);
  press(p);
  // 3 across and 4 down from the press does not start a drag; 5 down does.
  move({p.x + 3, p.y + 4});  // within 3 across and 4 down: not yet
  EXPECT_EQ(drags, 0);
  move({p.x, p.y + 5});
  EXPECT_EQ(drags, 1);
  move({p.x, p.y + 30});
  release({p.x, p.y + 30});
  // A further move after the drag started does not call drag_start again.
  EXPECT_EQ(drags, 1);  // once per press
  // With kDragSelection, pressing inside a selection and dragging leaves "2-4" as it was.
  EXPECT_EQ(selection_text(list->rows()), "2-4");
}

TEST_F(RowListTest, TheContextMenuShowsWhatTheCallbackFilledAndSendsItsCommand) {
  make(kContextMenu | kSelectionNotices, 12);
  // -2 differs from every row and from -1, so it shows whether the callback ran at all.
  int32_t asked_for = -2;
  list->context_menu = [&](int32_t row, PopupMenu& menu, Modifiers) {
    asked_for = row;
    menu.add_item(MenuItem{4242, "Show Info", 0, 0, 0, 0, false});
    return true;
  };
  // Only a press of button 2, with no release, and the menu is already open.
  press(at_row(5), 0, 2);
  EXPECT_EQ(asked_for, 5);
  ASSERT_TRUE(window->current_menu && window->current_menu->is_open());
  // Choosing item 0 sends the command of the item the callback added.
  window->current_menu->choose(0);
  EXPECT_EQ(commands.back(), 4242u);
  // A callback that answers no shows nothing.
  list->context_menu = [&](int32_t, PopupMenu&, Modifiers) { return false; };
  // Dropping the old menu first keeps a menu that is still open from passing the check below.
  window->current_menu.reset();
  // With kContextMenu, a control-click counts as the context click.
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
    // Scroller options 0 leave the list without bars, which the "home without bars" and "end
    // without bars" cases depend on.
    make(c.options | kSelectionNotices, c.rows, 0);
    select_text(list->rows(), c.before);
    // Goes through selection_text so that "" and preset ranges compare in the same form as
    // c.after.
    std::string before = selection_text(list->rows());
    notices.clear();
    key(c.key, c.modifiers);
    EXPECT_EQ(selection_text(list->rows()), c.after);
    // The selection-changed notice follows exactly when the key changed it.
    EXPECT_EQ(notices.size(), before == c.after ? 0u : 1u);
  }
}

// 200 rows, far more than the list shows at once, so going to either end has to scroll.
TEST_F(RowListTest, KeysScrollTheChosenRowIntoView) {
  make(0, 200);
  key(Key::kDown, kControl);  // to the end
  Rect content = list->scroller().content();
  Rect last = list->rows().row_rect(199);
  // The last row ends flush with the content's bottom, neither past it nor short of it.
  EXPECT_EQ(last.bottom, content.bottom);
  key(Key::kUp, kControl);
  EXPECT_EQ(list->rows().row_rect(0).top, content.top);
}

TEST_F(RowListTest, HomeEndAndThePageKeysMoveTheSelectionAndShiftExtendsIt) {
  make(0, 40);
  // As many whole rows as the list shows make a page.
  const int page = list->scroller().content().height() / 18;
  // A page must be more than two rows so page moves differ from row moves, and 5 + page must stay
  // well short of row 39 so the page-down cases do not stop at the end.
  ASSERT_GT(page, 2);
  ASSERT_LT(page + 10, 39);
  struct Case {
    const char* name;
    uint32_t options;
    const char* before;
    Key key;
    uint32_t modifiers;
    // A std::string, because several expected values are built from page.
    std::string after;
  } cases[] = {
      {"home selects row 0", 0, "20", Key::kHome, 0, "0"},
      {"end selects the last row", 0, "5", Key::kEnd, 0, "39"},
      {"page down moves a page down", 0, "5", Key::kPageDown, 0, std::to_string(5 + page)},
      {"page up moves a page up", 0, "20", Key::kPageUp, 0, std::to_string(20 - page)},
      {"page up stops at row 0", 0, "3", Key::kPageUp, 0, "0"},
      {"page down stops at the last row", 0, "37", Key::kPageDown, 0, "39"},
      {"page down with nothing selected selects row 0", 0, "", Key::kPageDown, 0, "0"},
      {"shift-end extends to the last row", 0, "5", Key::kEnd, kShift, "5-39"},
      {"shift-home extends to row 0", 0, "5", Key::kHome, kShift, "0-5"},
      {"shift-page down extends a page", 0, "5", Key::kPageDown, kShift, "5-" + std::to_string(5 + page)},
      {"shift-down extends by a row", 0, "5", Key::kDown, kShift, "5-6"},
      {"shift with nothing selected selects one row", 0, "", Key::kEnd, kShift, "39"},
      {"a single-selection list moves instead", kSingleSelection, "5", Key::kEnd, kShift, "39"},
      {"a fixed selection stays", kFixedSelection, "5", Key::kEnd, 0, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root()->remove_child(list);
    make(c.options | kSelectionNotices, 40);
    select_text(list->rows(), c.before);
    notices.clear();
    key(c.key, c.modifiers);
    EXPECT_EQ(selection_text(list->rows()), c.after);
    EXPECT_EQ(notices.size(), c.before == c.after ? 0u : 1u);
    // The row the key reached is in view.
    if (c.after != c.before) {
      // Home and page up end at the first selected row; every other key ends at the last one, as
      // with "5-39" after shift-end.
      int32_t reached = c.key == Key::kHome || c.key == Key::kPageUp ? list->rows().first_selected()
                                                                     : list->rows().last_selected();
      Rect r = list->rows().row_rect(reached);
      EXPECT_GE(r.top, list->scroller().content().top);
      EXPECT_LE(r.bottom, list->scroller().content().bottom);
    }
  }
}

TEST_F(RowListTest, ShiftKeysGoOnFromTheRowTheyReachedAndShrinkBack) {
  make(0, 40);
  select_text(list->rows(), "10");
  key(Key::kDown, kShift);
  key(Key::kDown, kShift);
  EXPECT_EQ(selection_text(list->rows()), "10-12");
  // Up shrinks the range from the end Shift moved rather than growing it above row 10.
  key(Key::kUp, kShift);
  EXPECT_EQ(selection_text(list->rows()), "10-11");
  // The anchor stays at 10 while Home extends to row 0, so "10-11" becomes "0-10".
  key(Key::kHome, kShift);
  EXPECT_EQ(selection_text(list->rows()), "0-10");
  // Plain Down moves one row past the first selected row: from "0-10" that is row 1.
  key(Key::kDown);  // without Shift: one row again
  EXPECT_EQ(selection_text(list->rows()), "1");
}

TEST_F(RowListTest, WithAFixedSelectionTheScrollerTakesHomeEndAndThePageKeys) {
  make(kFixedSelection, 200);
  select_text(list->rows(), "5");
  key(Key::kEnd);
  EXPECT_EQ(selection_text(list->rows()), "5");  // scrolled, not selected
  // End leaves the selection alone and scrolls to max_y.
  EXPECT_EQ(list->scroller().y(), list->scroller().max_y());
  key(Key::kHome);
  EXPECT_EQ(list->scroller().y(), 0);
  key(Key::kPageDown);
  // From y 0, one page down scrolls by exactly one content height; with 200 rows that stays below
  // max_y.
  EXPECT_EQ(list->scroller().y(), list->scroller().content().height());
  key(Key::kPageUp);
  EXPECT_EQ(list->scroller().y(), 0);
}

TEST_F(RowListTest, ShiftF10AndTheMenuKeyOpenTheSelectedRowsMenuAtTheRow) {
  struct Case {
    const char* name;
    Key key;
    uint32_t modifiers;
    const char* selected;
    // -1 is what the callback receives when there is no row, which the nothing-selected case
    // expects.
    int32_t menu_row;  // -2: no menu
  } cases[] = {
      {"the menu key", Key::kMenu, 0, "30", 30},
      {"shift-F10", Key::kF10, kShift, "30", 30},
      {"shift-F10 with nothing selected: the list's menu", Key::kF10, kShift, "", -1},
      {"F10 alone is the window's", Key::kF10, 0, "30", -2},
      {"shift-F9", Key::kF9, kShift, "30", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root()->remove_child(list);
    make(kContextMenu, 60);
    select_text(list->rows(), c.selected);
    // Reset for every case, since the callback from the case before is replaced below.
    int32_t asked = -2;
    list->context_menu = [&](int32_t row, PopupMenu& menu, Modifiers) {
      asked = row;
      menu.add_item(MenuItem{901, "Rename", 0, 0, 0, 0, false});
      return true;
    };
    key(c.key, c.modifiers);
    EXPECT_EQ(asked, c.menu_row);
    bool open = window->current_menu && window->current_menu->is_open();
    // A menu is open exactly when the callback ran.
    EXPECT_EQ(open, c.menu_row != -2);
    if (!open) continue;
    const Window* m = window->current_menu->window();
    if (c.menu_row >= 0) {
      // The row was brought into view and the menu opens just below it.
      Rect r = list->rows().row_rect(c.menu_row);
      ASSERT_GE(r.top, list->scroller().content().top);
      ASSERT_LE(r.bottom, list->scroller().content().bottom);
      // The row's bottom-left corner in screen coordinates, where the menu's frame is compared.
      Point below = window->content_to_screen(Point{r.left, r.bottom});
      EXPECT_EQ(m->native.frame.top, below.y);
      EXPECT_GT(m->native.frame.left, below.x);
      // The menu's left edge lies strictly between the row's left edge and 40 pixels to its right.
      EXPECT_LT(m->native.frame.left, below.x + 40);
    }
    // Return on the highlighted item sends its command to the window.
    commands.clear();
    // Down and then Return go to the menu's own native window and choose its single item.
    platform.key(m->native.handle, code_of(Key::kDown));
    platform.key(m->native.handle, code_of(Key::kReturn));
    EXPECT_EQ(commands, std::vector<uint32_t>{901});
  }
}

// [SECTION] Typing to select

TEST_F(RowListTest, TypingTheFirstLettersSelectsTheFirstRowStartingWithThem) {
  // The sixth name begins with a byte above 127, which the "E" step expects to match.
  const std::vector<std::string> names = {"apple", "Banana", "berry", "Blueberry", "cherry", "\xC9" "clair", "Zed"};
  struct Step {
    const char* typed;
    // How far the platform clock moves before this step's text is typed.
    uint64_t pause_before;  // ms
    const char* selected;
  } steps[] = {
      {"b", 0, "1"},         // the first name starting with b, case folded
      {"l", 300, "3"},       // "bl" within the second: one prefix
      {"u", 900, "3"},       // "blu": pauses under a second each keep the prefix
      {"c", 1200, "4"},      // after a pause a new prefix: "c"
      {"x", 100, "4"},       // "cx" starts no name: the selection stays
      {"E", 1500, "5"},      // folded as the program folds names: "E" finds "Eclair" with its accent
      {"BAN", 1500, "1"},    // several letters at once
      {"z", 1500, "6"},
  };
  make(kSingleSelection | kSelectionNotices, static_cast<int32_t>(names.size()));
  // Supplies the names to match by row; at() throws if the list asks for a row the vector lacks.
  list->row_name = [&](int32_t row) { return names.at(static_cast<size_t>(row)); };
  typed.clear();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    // Moving the clock before typing is what decides whether the letters extend the prefix or
    // start a new one.
    platform.advance(s.pause_before);
    type(s.typed);
    EXPECT_EQ(selection_text(list->rows()), s.selected);
  }
  // The letters were the list's, not the key callback's.
  EXPECT_EQ(typed, "");
  // Control with a letter is a shortcut, not typing; a space starts no name.
  platform.advance(1500);
  // Sent through the platform directly so Control stays held; the selection stays on row 6.
  platform.key(window->native.handle, code_of(Key::kA), kControl);
  EXPECT_EQ(selection_text(list->rows()), "6");
  type(" ");
  EXPECT_EQ(selection_text(list->rows()), "6");
  // Control-A arrives in the key callback as 'a', followed by the space.
  EXPECT_EQ(typed, "a ");  // both went on to the key callback
}

TEST_F(RowListTest, EnterSendsTheFirstSelectedRowWhereTheListOpensRows) {
  struct Case {
    uint32_t options;
    Key key;
    // Every other value is the row carried by the one notice, compared as the pair (7, expected).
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
    // Rows 4 to 6, so a 4 shows that the first selected row was sent.
    list->rows().select_range(4, 6);
    notices.clear();
    bool to_callback = false;
    // Replaces make's callback; it records that a key arrived and reports it handled.
    list->key = [&](const KeyEvent&) { return to_callback = true; };
    key(c.key);
    // Only with none of the opening options does Return reach the callback, and then no notice is
    // sent.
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
  make(kSingleSelection, 12);
  // No row_name is set here; the text below must change nothing, even its byte above 127.
  list->rows().select_only(2);
  type("Photos \xC4");
  EXPECT_EQ(typed, "Photos \xC4");
  EXPECT_EQ(selection_text(list->rows()), "2");
}

// [SECTION] Wheel

TEST_F(RowListTest, TheWheelScrollsThreeRowsANotchWithinTheContent) {
  make(0, 100);
  Point inside = at_row(2);
  // -120 scrolls down three rows, to 3 * 18 = 54; -240 adds six more, to 162.
  wheel(inside, -120);
  EXPECT_EQ(list->scroller().y(), 3 * 18);
  wheel(inside, -240);
  EXPECT_EQ(list->scroller().y(), 9 * 18);
  // +30, a quarter of a notch, still moves up one row, from 162 to 144.
  wheel(inside, 30);  // a fine wheel still moves a row
  EXPECT_EQ(list->scroller().y(), 8 * 18);
  // Far more than the content holds clamps at 0, and the opposite sign clamps at max_y.
  wheel(inside, 32000);
  EXPECT_EQ(list->scroller().y(), 0);
  wheel(inside, -32000);
  EXPECT_EQ(list->scroller().y(), list->scroller().max_y());
  // max_y is the height of all rows less the visible height: 1800 minus the content height.
  EXPECT_EQ(list->scroller().max_y(), 100 * 18 - list->scroller().content().height());
}

// [SECTION] The selection store

TEST(RowSelection, AgreesWithASetOfRowsUnderRandomChanges) {
  // A fixed seed makes every run take the same 4000 steps, so a failure repeats.
  std::mt19937 random(7);
  RowSelection ranges;
  // A plain set of rows that the ranges must match after every step.
  std::set<int32_t> oracle;
  for (int step = 0; step < 4000; ++step) {
    int32_t a = static_cast<int32_t>(random() % 300), b = static_cast<int32_t>(random() % 300);
    int32_t lo = std::min(a, b), hi = std::max(a, b);
    bool reversed = a > b;  // the calls take the ends in either order
    // One step in eight shrinks the span to a single row.
    if (random() % 8 == 0) hi = lo;
    // Puts the ends back in the order they were drawn, so calls get reversed arguments as well.
    a = reversed ? hi : lo;
    b = reversed ? lo : hi;
    // Add and remove are each drawn two times in five, truncate one time in five.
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
        // truncate(hi) is checked as dropping every row at or above hi.
        oracle.erase(oracle.lower_bound(hi), oracle.end());
    }
    ASSERT_EQ(ranges.count(), static_cast<int64_t>(oracle.size()));
    ASSERT_EQ(ranges.first(), oracle.empty() ? -1 : *oracle.begin());
    ASSERT_EQ(ranges.last(), oracle.empty() ? -1 : *oracle.rbegin());
    for (size_t i = 1; i < ranges.ranges().size(); ++i)  // disjoint, apart and in order
      ASSERT_GT(ranges.ranges()[i].first, ranges.ranges()[i - 1].last + 1);
    int32_t probe = static_cast<int32_t>(random() % 300);
    // One random row a step checks membership without walking all 300.
    ASSERT_EQ(ranges.contains(probe), oracle.count(probe) == 1);
  }
}

TEST_F(RowListTest, SelectingAllOfAMillionRowsHoldsOneRange) {
  make(0, 1'000'000);
  // select_all returns whether the selection changed; a million rows must fit in one range.
  EXPECT_TRUE(list->rows().select_all());
  EXPECT_EQ(list->rows().selected_count(), 1'000'000);
  EXPECT_EQ(list->rows().selection().ranges().size(), 1u);
  EXPECT_FALSE(list->rows().select_all());  // nothing changed
  list->rows().select_only(999'999);
  // Up from the last of a million rows works on the range store without walking it.
  key(Key::kUp);
  EXPECT_EQ(selection_text(list->rows()), "999998");
  // Row 999998 lies past the new count of 500, so nothing remains selected.
  list->set_row_count(500);  // rows beyond the count leave the selection
  EXPECT_EQ(list->rows().selected_count(), 0);
}

}  // namespace
}  // namespace vh
