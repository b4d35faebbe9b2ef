// The column header of a multi-column list, driven by the pointer: edges
// and resizing within the limits, sorting by a click, the header menu that
// moves columns (and its dimming around fixed columns), the columns menu
// the keyboard opens; the column layout
// record written and read back, and damaged records refused.
//
// [SECTION] The layout record
// [SECTION] Settings applied through the list
#include <gtest/gtest.h>

#include <array>

#include "framework/windows/popup_menu.h"
#include "list_fixture.h"
#include "support/error_code.h"

namespace vh {
namespace {

using test::error_code_of;

// The catalog browser's kind of columns: a fixed icon column that cannot be
// sorted or resized in effect, then name, size and kind.
std::vector<ColumnDescription> browser_columns() {
  return {
      {"", 0, 40, 40, 40, 40, column_flag::kFixed | column_flag::kNotSortable},
      {"Name", 4, 200, 200, 60, 600, column_flag::kInitiallySorted},
      {"Size", -4, 80, 80, 40, 200, 0},
      {"Kind", 4, 100, 100, 40, 300, 0},
  };
}

struct HeaderTest : test::ListWindow {
  ListView* list = nullptr;
  std::vector<std::pair<int, int>> sorts;

  void make(std::vector<ColumnDescription> columns = browser_columns()) {
    if (list) root()->remove_child(list);
    list = add(make_multi_column_list({10, 10, 390, 290}, creation::kVisible, 5,
                                      scroller_option::kVerticalBar | scroller_option::kHorizontalBar, 18, 0x291, columns));
    list->set_row_count(50);
    list->sort_changed = [this](int a, int b) { sorts.push_back({a, b}); };
  }
  ColumnHeader& header() { return *list->header(); }
  int32_t mid_y() { return (header().strip().top + header().strip().bottom) / 2; }
  int32_t right_edge(int c) { return header().column_span(c)->right; }
  Point in_column(int c) {
    return {header().column_span(c)->left + 10, mid_y()};
  }
  const std::vector<MenuItem>& open_menu_items() { return window->current_menu->items(); }
};

TEST_F(HeaderTest, TheStripLiesAboveTheRowsBesideTheBoxOverTheBar) {
  make();
  // Frame 10-390 less the 3-pixel border; the vertical bar takes 15 at the
  // right and a 20-pixel box above it stands beside the header strip.
  EXPECT_EQ(header().strip(), (Rect{13, 13, 372, 33}));
  EXPECT_EQ(list->scroller().box_above_bar(), (Rect{372, 13, 387, 33}));
  EXPECT_EQ(list->scroller().content(), (Rect{13, 33, 372, 272}));
  EXPECT_EQ(list->rows().row_rect(0), (Rect{13, 33, 433, 51}));  // as wide as the columns
  EXPECT_EQ(list->scroller().content_width(), 420);
}

TEST_F(HeaderTest, APointBelongsToAColumnUpTo4PixelsPastItsEdge) {
  make();
  int32_t edge = right_edge(1);  // 253
  struct Case {
    int32_t x;
    int column;
    bool on_edge;
  } cases[] = {
      {12, -1, false},          {13, 0, false},         {edge - 4, 1, false}, {edge - 3, 1, true},
      {edge, 1, true},          {edge + 3, 1, true},    {edge + 4, 2, false}, {right_edge(3) + 3, 3, true},
      {right_edge(3) + 4, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    auto hit = header().column_at(c.x);
    EXPECT_EQ(hit.column, c.column);
    EXPECT_EQ(hit.on_edge, c.on_edge);
  }
}

TEST_F(HeaderTest, DraggingAnEdgeResizesWithinTheLimits) {
  struct Case {
    const char* name;
    int column;
    int32_t grab;  // from the column's right edge
    int32_t to;    // pointer's distance from the column's left edge at release
    uint16_t width;
  } cases[] = {
      {"wider", 1, -1, 260, 260},
      {"narrower", 1, 2, 100, 100},
      {"not below the minimum", 1, 0, 10, 60},
      {"not past the maximum", 2, 1, 500, 200},
      {"the icon column stays 40 wide", 0, -2, 90, 40},
      {"nor narrower", 0, 0, 5, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make();
    int32_t left = header().column_span(c.column)->left;
    Point from{right_edge(c.column) + c.grab, mid_y()};
    press(from);
    EXPECT_EQ(header().resizing_column(), c.column);
    EXPECT_EQ(platform.cursor, Cursor::kResizeSideways);  // horizontal resize while held
    for (int i = 1; i <= 4; ++i) move({from.x + (left + c.to - from.x) * i / 4, mid_y() + i});
    release({left + c.to, mid_y()});
    EXPECT_EQ(header().column(c.column).width, c.width);
    EXPECT_EQ(platform.cursor, Cursor::kArrow);
    EXPECT_EQ(header().resizing_column(), ColumnHeader::kNoColumn);
    EXPECT_TRUE(sorts.empty());  // resizing sorts nothing
    // The rows and the content follow the columns.
    EXPECT_EQ(list->scroller().content_width(), header().total_width());
  }
}

TEST_F(HeaderTest, AClickSortsByTheColumnOnceAndNeverByAFixedOne) {
  make();
  EXPECT_EQ(header().sort_column(), 1);  // the initially sorted column
  click(in_column(2));
  EXPECT_EQ(header().sort_column(), 2);
  click(in_column(2));  // already sorted: no second call
  click(in_column(0));  // cannot be the sort column
  EXPECT_EQ(header().sort_column(), 2);
  click(in_column(3));
  EXPECT_EQ(sorts, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
}

TEST_F(HeaderTest, TheHeaderMenuDimsMovesThatCannotBeMade) {
  struct Case {
    const char* name;
    int column;
    bool left, right;
  } cases[] = {
      {"next to the fixed column", 1, false, true},
      {"in the middle", 2, true, true},
      {"shown last", 3, true, false},
      {"the fixed column itself", 0, false, false},
  };
  for (const Case& c : cases) {
    for (auto [button, modifiers] : {std::pair<uint8_t, uint32_t>{2, 0}, {1, 0x01}}) {  // right click, Control-click
      SCOPED_TRACE(c.name);
      if (window->current_menu) window->current_menu->dismiss();
      make();
      press(in_column(c.column), modifiers, button);
      ASSERT_TRUE(window->current_menu && window->current_menu->is_open());
      const auto& items = open_menu_items();
      ASSERT_EQ(items.size(), 2u);
      EXPECT_EQ(items[0].title, "Move Column Left");
      EXPECT_EQ(items[0].command, kMoveColumnLeft);
      EXPECT_EQ(items[1].title, "Move Column Right");
      EXPECT_EQ(items[1].command, kMoveColumnRight);
      EXPECT_EQ(!(items[0].flags & kMenuItemDisabled), c.left);
      EXPECT_EQ(!(items[1].flags & kMenuItemDisabled), c.right);
      EXPECT_EQ(header().menu_column(), c.column);
      release(in_column(c.column), modifiers, button);
      EXPECT_TRUE(sorts.empty());  // the menu click sorts nothing
    }
  }
}

TEST_F(HeaderTest, ChoosingAMoveChangesTheDisplayOrder) {
  make();
  auto menu_on = [&](int column) {
    if (window->current_menu) window->current_menu->dismiss();
    click(in_column(column), 0, 2);  // the menu stays open for a click
    ASSERT_TRUE(window->current_menu && window->current_menu->is_open());
  };
  menu_on(1);
  window->current_menu->choose(1);  // Move Column Right
  EXPECT_EQ(header().display_order(), (std::vector<uint8_t>{0, 2, 1, 3}));
  EXPECT_EQ(header().column_span(2)->left, header().column_span(0)->right);  // the ranges follow
  menu_on(1);
  window->current_menu->choose(0);  // and back
  EXPECT_EQ(header().display_order(), (std::vector<uint8_t>{0, 1, 2, 3}));
  // A dimmed item chooses nothing.
  menu_on(1);
  window->current_menu->choose(0);
  EXPECT_EQ(header().display_order(), (std::vector<uint8_t>{0, 1, 2, 3}));
}

// The columns menu gives the keyboard what the header gives the pointer:
// Control-Shift-F10 or Control and the menu key open it on the focused
// list; its items sort by a column and move, widen and narrow the sort
// column.
TEST_F(HeaderTest, TheColumnsMenuSortsMovesAndSizesByKeys) {
  constexpr uint32_t kControl = 0x01, kShift = 0x08;
  for (auto [key_code, modifiers] : {std::pair<Key, uint32_t>{Key::kF10, kControl | kShift}, {Key::kMenu, kControl}}) {
    if (window->current_menu) window->current_menu->dismiss();
    make();
    sorts.clear();
    key(key_code, modifiers);
    ASSERT_TRUE(window->current_menu && window->current_menu->is_open());
    const auto& items = open_menu_items();
    ASSERT_EQ(items.size(), 8u);  // three titled columns, a line, four changes
    EXPECT_EQ(items[0].title, "Sort by Name");
    EXPECT_TRUE(items[0].flags & kMenuItemChecked);
    EXPECT_EQ(items[1].title, "Sort by Size");
    EXPECT_FALSE(items[1].flags & kMenuItemChecked);
    EXPECT_EQ(items[2].title, "Sort by Kind");
    EXPECT_EQ(items[4].title, "Move \"Name\" Left");
    EXPECT_TRUE(items[4].flags & kMenuItemDisabled);  // the fixed icon column is on its left
    EXPECT_EQ(items[5].title, "Move \"Name\" Right");
    EXPECT_FALSE(items[5].flags & kMenuItemDisabled);
    window->current_menu->choose(2);  // Sort by Kind
    EXPECT_EQ(sorts, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(header().sort_column(), 3);
  }
  // The changes apply to the sort column, now Kind (100 wide, 40 to 300).
  struct Case {
    size_t item;
    int32_t width;
    std::vector<uint8_t> order;
  } cases[] = {
      {6, 120, {0, 1, 2, 3}},  // Widen
      {7, 100, {0, 1, 2, 3}},  // Narrow
      {4, 100, {0, 1, 3, 2}},  // Move Left
      {5, 100, {0, 1, 2, 3}},  // Move Right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    key(Key::kF10, kControl | kShift);
    ASSERT_TRUE(window->current_menu && window->current_menu->is_open());
    window->current_menu->choose(c.item);
    EXPECT_EQ(header().column(3).width, c.width);
    EXPECT_EQ(header().display_order(), c.order);
  }
  // Narrowed to its least, the item dims.
  header().set_width(3, 40);
  key(Key::kF10, kControl | kShift);
  ASSERT_TRUE(window->current_menu && window->current_menu->is_open());
  EXPECT_TRUE(open_menu_items()[7].flags & kMenuItemDisabled);
  window->current_menu->dismiss();
  // Shift-F10 alone is the rows' menu, not this one.
  key(Key::kF10, kShift);
  EXPECT_FALSE(window->current_menu && window->current_menu->is_open() && open_menu_items().size() == 8u);
}

TEST_F(HeaderTest, NoColumnIsMovedPastAFixedOne) {
  auto columns = browser_columns();
  columns[0].flags = 0;
  columns[2].flags = column_flag::kFixed;  // Size stays in place
  make(columns);
  EXPECT_TRUE(header().can_move_left(1));
  EXPECT_FALSE(header().can_move_right(1));  // Size is fixed on its right
  EXPECT_FALSE(header().can_move_left(3));   // and on Kind's left
  EXPECT_FALSE(header().move_column(1, +1));
  EXPECT_TRUE(header().move_column(1, -1));
  EXPECT_EQ(header().display_order(), (std::vector<uint8_t>{1, 0, 2, 3}));
  EXPECT_FALSE(header().move_column(1, -1));  // already first
}

// [SECTION] The layout record

TEST_F(HeaderTest, TheLayoutRecordIsWrittenAndReadBackExactly) {
  make();
  header().set_width(1, 321);
  header().set_width(3, 150);
  header().move_column(3, -1);
  header().set_sort_column(2);
  std::array<uint8_t, 32> record{};
  ASSERT_EQ(header().write_layout(record), 18u);  // 3 x 4 + 6
  const uint8_t expected[18] = {199, 1, 4, 2, 0, 0, 0, 40, 1, 65, 0, 80, 0, 150, 0, 1, 3, 2};
  EXPECT_TRUE(std::equal(expected, expected + 18, record.begin()));
  EXPECT_EQ(record[18], 0);  // nothing past the record

  make();  // a fresh list takes the record
  EXPECT_EQ(header().read_layout(record), LayoutStatus::kApplied);
  EXPECT_EQ(header().column(1).width, 321);
  EXPECT_EQ(header().column(3).width, 150);
  EXPECT_EQ(header().sort_column(), 2);
  EXPECT_EQ(header().display_order(), (std::vector<uint8_t>{0, 1, 3, 2}));
  std::array<uint8_t, 32> again{};
  header().write_layout(again);
  EXPECT_EQ(again, record);
  EXPECT_TRUE(sorts.empty());  // restoring is not a user's sort
}

TEST_F(HeaderTest, WritingNeedsRoomForTheWholeRecord) {
  make();
  std::array<uint8_t, 17> small;
  small.fill(0xEE);
  EXPECT_EQ(header().write_layout(small), 0u);
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t b) { return b == 0xEE; }));
}

TEST_F(HeaderTest, DamagedRecordsAreRefusedWithAReason) {
  make();
  std::array<uint8_t, 18> good{};
  header().write_layout(good);
  auto changed = [&](auto edit) {
    std::vector<uint8_t> r(good.begin(), good.end());
    edit(r);
    return r;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> record;
    LayoutStatus status;
  } cases[] = {
      {"empty", {}, LayoutStatus::kTooShort},
      {"five bytes", {199, 1, 4, 1, 0}, LayoutStatus::kTooShort},
      {"another marker", changed([](auto& r) { r[0] = 198; }), LayoutStatus::kBadMarker},
      {"another version", changed([](auto& r) { r[1] = 2; }), LayoutStatus::kBadVersion},
      {"another column count", changed([](auto& r) { r[2] = 5; }), LayoutStatus::kOtherColumnCount},
      {"cut short", changed([](auto& r) { r.resize(17); }), LayoutStatus::kTooShort},
      {"a column twice in the order", changed([](auto& r) { r[15] = r[14]; }), LayoutStatus::kAppliedExceptOrder},
      {"a column beyond the count in the order", changed([](auto& r) { r[17] = 4; }), LayoutStatus::kAppliedExceptOrder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make();
    header().set_width(1, 250);
    LayoutStatus status = header().read_layout(c.record);
    EXPECT_EQ(status, c.status);
    EXPECT_STRNE(layout_status_text(status), "");
    bool taken = status == LayoutStatus::kAppliedExceptOrder;
    EXPECT_EQ(header().column(1).width, taken ? 200 : 250);
    EXPECT_EQ(header().display_order(), (std::vector<uint8_t>{0, 1, 2, 3}));
  }
}

TEST_F(HeaderTest, ReadWidthsAreClampedAndEmptyPositionsHideColumns) {
  make();
  std::vector<uint8_t> r = {199, 1, 4, 255, 0, 0, 0, 99, 0xFF, 0xFF, 0, 1, 0, 100, 3, 1, 255, 0};
  EXPECT_EQ(header().read_layout(r), LayoutStatus::kApplied);
  EXPECT_EQ(header().column(0).width, 40);   // 99 past the maximum of 40
  EXPECT_EQ(header().column(1).width, 600);  // 65535 past 600
  EXPECT_EQ(header().column(2).width, 40);   // 1 below 40
  EXPECT_EQ(header().sort_column(), 1);      // 255 leaves the sort column alone
  EXPECT_EQ(header().shown_count(), 3);
  EXPECT_FALSE(header().column_span(2).has_value());
  EXPECT_EQ(header().column_span(3)->left, header().strip().left);
  EXPECT_EQ(header().total_width(), 100 + 600 + 40);
}

// [SECTION] Settings applied through the list

TEST_F(HeaderTest, SmallIconsSetTheRowHeightTheIconColumnAndTheLineStep) {
  make();
  list->set_small_icons(true, 0);
  EXPECT_EQ(list->rows().row_height(), 18);
  EXPECT_EQ(list->scroller().line_step(), 18);
  EXPECT_EQ(header().column(0).width, 24);
  list->set_small_icons(false, 0);
  EXPECT_EQ(list->rows().row_height(), 34);
  EXPECT_EQ(list->scroller().line_step(), 34);
  EXPECT_EQ(header().column(0).min_width, 40);
  EXPECT_EQ(header().column(0).max_width, 40);
}

TEST_F(HeaderTest, BadColumnsAndDisposedListsRaise) {
  make();
  EXPECT_EQ(error_code_of([&] { header().set_width(4, 10); }), err::kNoSuchItem);
  EXPECT_EQ(error_code_of([&] { header().column_span(-1); }), err::kNoSuchItem);
  EXPECT_EQ(error_code_of([&] { header().set_sort_column(9); }), err::kNoSuchItem);
  EXPECT_EQ(error_code_of([] { ColumnHeader h({}); }), err::kInvalidValue);
  std::vector<ColumnDescription> many(255);
  EXPECT_EQ(error_code_of([&] { ColumnHeader h(many); }), err::kInvalidValue);
  list->dispose();
  EXPECT_EQ(error_code_of([&] { header().sort_column(); }), err::kInvalidObject);
  EXPECT_EQ(error_code_of([&] { list->rows().select_all(); }), err::kInvalidObject);
  EXPECT_EQ(error_code_of([&] { list->scroller().scroll_to(0, 10); }), err::kInvalidObject);
  root()->remove_child(list);
  list = nullptr;
}

}  // namespace
}  // namespace vh
