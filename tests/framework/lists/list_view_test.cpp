// Drawing lists: only the rows that meet the update are asked for (also in
// a list of a million rows scrolled anywhere), rows get their state, names
// in cells are drawn in their encoding, and the body shows the sort
// column's strip and the message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/views/fonts.h"
#include "framework/lists/list_tree.h"
#include "framework/views/resource_container.h"
#include "framework/views/name_text.h"
#include "list_fixture.h"
#include "services/theme_colours.h"

namespace vh {
namespace {

struct DrawingTest : test::ListWindow {
  ListView* list = nullptr;
  std::vector<std::pair<int32_t, uint32_t>> drawn;  // (row, state)

  void make(int32_t rows, uint32_t options = 0) {
    list = add(make_list({10, 10, 210, 210}, creation::kVisible, 1, scroller_option::kVerticalBar, 18, options));
    list->set_row_count(rows);
    list->draw_row = [this](int32_t row, uint32_t state, DrawContext&, const Rect&, const Rect&) {
      drawn.push_back({row, state});
    };
  }
  void draw(const Rect& update) {
    drawn.clear();
    DrawContext c(400, 300);
    c.set_clip(update);
    list->draw(c, update, 0);
  }
};

TEST_F(DrawingTest, OnlyTheRowsMeetingTheUpdateAreAskedFor) {
  make(1'000'000);
  Rect content = list->scroller().content();  // 194 pixels: 11 rows, the last cut
  draw(list->bounds);
  ASSERT_EQ(drawn.size(), 11u);
  EXPECT_EQ(drawn.front().first, 0);
  // Scrolled to the middle, in the middle of a row: the cut rows at both
  // ends and those between.
  list->scroller().scroll_to(0, 18LL * 500'000 + 7);
  draw(list->bounds);
  ASSERT_EQ(drawn.size(), 12u);
  EXPECT_EQ(drawn.front().first, 500'000);
  EXPECT_EQ(drawn.back().first, 500'011);
  // An update of one row's strip draws that row alone.
  Rect r = list->rows().row_rect(500'004);
  draw({content.left, r.top + 2, content.right, r.top + 5});
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].first, 500'004);
  // At the very end.
  list->scroller().scroll_to(0, list->scroller().max_y());
  draw(list->bounds);
  EXPECT_EQ(drawn.back().first, 999'999);
  EXPECT_LE(drawn.size(), 12u);
}

TEST_F(DrawingTest, RowsCarryTheirSelectionAndTheListsActivity) {
  make(20);
  list->rows().select_range(1, 2);
  draw(list->bounds);
  EXPECT_EQ(drawn[0].second, kRowListActive);  // focused in the active window
  EXPECT_EQ(drawn[1].second, kRowListActive | kRowSelected);
  set_view_state(root(), view_flag::kWindowStateMask, kStateInactive);
  draw(list->bounds);
  EXPECT_EQ(drawn[1].second, kRowSelected);
}

TEST_F(DrawingTest, TheLastRowMayReachAPixelBelowItself) {
  make(3, list_option::kReachBelowLast);
  Rect last = list->rows().row_rect(2);
  draw({last.left, last.bottom, last.right, last.bottom + 1});
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].first, 2);
  root()->remove_child(list);
  make(3);
  draw({last.left, last.bottom, last.right, last.bottom + 1});
  EXPECT_TRUE(drawn.empty());
}

TEST_F(DrawingTest, NamesInCellsAreDrawnInTheirEncoding) {
  apply_appearance({});
  auto draw_cell = [](std::string_view bytes, uint16_t encoding, int16_t inset) {
    auto c = std::make_unique<DrawContext>(200, 20);
    c->set_colour(0xFFFFFF);
    c->fill_rect({0, 0, 200, 20});
    draw_cell_name(*c, {0, 0, 200, 20}, bytes, encoding, inset, 0);
    return c;
  };
  auto same = [](const DrawContext& a, const DrawContext& b) {
    for (int32_t y = 0; y < a.height(); ++y)
      for (int32_t x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
  };
  // A raw UTF-8 name shows as its Windows-1252 letters; characters
  // Windows-1252 lacks are drawn as themselves, not as "?".
  auto raw = draw_cell("caf\xC3\xA9", kNameRawBytes, 4);
  auto plain = draw_cell("caf\xE9", kNameCp1252, 4);
  EXPECT_TRUE(same(*raw, *plain));
  EXPECT_FALSE(same(*draw_cell("caf\xC3\xA9 \xCE\xA9", kNameRawBytes, 4), *draw_cell("caf\xE9 ?", kNameCp1252, 4)));
  EXPECT_FALSE(same(*plain, *draw_cell("cafe ?", kNameCp1252, 4)));
  // A negative inset puts the text against the right edge.
  auto right = draw_cell("12.3K", kNameCp1252, -4);
  Colour ink = theme_colour(theme::kListText);
  int32_t rightmost = -1, leftmost = 200;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 200; ++x)
      if (right->pixel(x, y) == ink) rightmost = std::max(rightmost, x), leftmost = std::min(leftmost, x);
  EXPECT_GT(rightmost, 188);
  EXPECT_LE(rightmost, 196);
  EXPECT_GT(leftmost, 150);
}

TEST_F(DrawingTest, TheBodyShowsTheSortColumnAndTheMessage) {
  apply_appearance({});
  std::vector<ColumnDescription> columns = {{"Name", 4, 120, 120, 40, 400, 0}, {"Size", -4, 60, 60, 40, 200, 0}};
  list = add(make_multi_column_list({10, 10, 310, 210}, creation::kVisible, 1, 0, 18, 0, columns));
  list->header()->set_sort_column(1);
  list->header()->set_message("No items", 0);
  DrawContext c(400, 300);
  list->draw(c, list->bounds, 0);
  Rect content = list->scroller().content();
  auto size = list->header()->column_span(1);
  int32_t y = content.bottom - 5;
  EXPECT_EQ(c.pixel(size->left + 5, y), theme_colour(theme::kListSortColumn));
  EXPECT_EQ(c.pixel(size->left - 5, y), theme_colour(theme::kListBody));
  int message_pixels = 0;
  for (int32_t yy = content.top + 10; yy < content.top + 30; ++yy)
    for (int32_t x = content.left; x < content.right; ++x)
      if (c.pixel(x, yy) == theme_colour(theme::kListMessageText)) ++message_pixels;
  EXPECT_GT(message_pixels, 20);
  // The header shows the titles in the header text colour.
  int title_pixels = 0;
  Rect strip = list->header()->strip();
  for (int32_t yy = strip.top; yy < strip.bottom; ++yy)
    for (int32_t x = strip.left; x < strip.left + 120; ++x)
      if (c.pixel(x, yy) == theme_colour(theme::kListHeaderText)) ++title_pixels;
  EXPECT_GT(title_pixels, 10);
}

// Pixels of the dimmed text colour in each line of the list's body.
std::vector<int> dimmed_per_line(const DrawContext& c, const Rect& body) {
  std::vector<int> counts;
  for (int32_t y = body.top; y < body.bottom; ++y) {
    int n = 0;
    for (int32_t x = body.left; x < body.right; ++x) n += c.pixel(x, y) == theme_colour(theme::kDimmedText);
    counts.push_back(n);
  }
  return counts;
}

TEST_F(DrawingTest, AnEmptyListShowsItsHintInTheMiddleUntilARowComes) {
  apply_appearance({});
  const char* hint = "Nothing here yet. Add something.";
  struct Case {
    const char* what;
    Rect bounds;
    int lines;  // the hint's lines in a body of that width
  };
  for (const Case& k : {Case{"wide", {10, 10, 310, 210}, 1}, Case{"narrow", {10, 10, 170, 210}, 2}}) {
    SCOPED_TRACE(k.what);
    list = add(make_list(k.bounds, creation::kVisible, 1, scroller_option::kVerticalBar, 18, 0));
    list->set_empty_text(hint);
    EXPECT_TRUE(list->empty_text_shown());
    auto c = std::make_unique<DrawContext>(400, 300);
    list->draw(*c, list->bounds, 0);
    const Rect body = list->scroller().content();
    std::vector<int> counts = dimmed_per_line(*c, body);
    int first = -1, last = -1, total = 0;
    for (int y = 0; y < static_cast<int>(counts.size()); ++y)
      if (counts[y]) {
        if (first < 0) first = y;
        last = y;
        total += counts[y];
      }
    ASSERT_GT(total, 40) << "no hint drawn";
    // Centred vertically: as much room above the text as below (within a
    // line's spacing), and as many lines as the width allows.
    const int below = static_cast<int>(counts.size()) - 1 - last;
    EXPECT_LE(std::abs(first - below), line_height(font_for_number(2)));
    EXPECT_GE(last - first + 1, (k.lines - 1) * line_height(font_for_number(2)) + 5);
    EXPECT_LE(last - first + 1, k.lines * line_height(font_for_number(2)));
    // Centred across: the ink leaves as much room to its left as to its right.
    int left = 400, right = -1;
    for (int32_t y = body.top; y < body.bottom; ++y)
      for (int32_t x = body.left; x < body.right; ++x)
        if (c->pixel(x, y) == theme_colour(theme::kDimmedText)) left = std::min(left, x), right = std::max(right, x);
    EXPECT_LE(std::abs((left - body.left) - (body.right - 1 - right)), 4);

    // A row: the hint goes.
    list->set_row_count(1);
    EXPECT_FALSE(list->empty_text_shown());
    c = std::make_unique<DrawContext>(400, 300);
    list->draw(*c, list->bounds, 0);
    for (int n : dimmed_per_line(*c, body)) EXPECT_EQ(n, 0);
    // The last row gone: it comes back; a placeholder shows instead of it.
    list->set_row_count(0);
    EXPECT_TRUE(list->empty_text_shown());
    list->set_placeholder("Loading...");
    EXPECT_FALSE(list->empty_text_shown());
    root()->remove_child(list);
  }
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {

TEST(ListClasses, AreRegisteredOnceAndCreateTakingFocus) {
  register_list_classes();
  register_list_classes();  // twice leaves one entry each
  for (const char* type : {"LSTS", "CLST", "HLST"}) {
    SCOPED_TRACE(type);
    uint32_t code = (uint32_t(type[0]) << 24) | (uint32_t(type[1]) << 16) | (uint32_t(type[2]) << 8) | uint32_t(type[3]);
    const ViewClass* c = find_view_class(code);
    ASSERT_NE(c, nullptr);
    std::unique_ptr<View> v = c->create();
    EXPECT_TRUE(v->flags & view_flag::kCanFocus);
  }
  EXPECT_EQ(find_view_class(four_cc("LSTS")), &list_class());
  EXPECT_EQ(find_view_class(four_cc("CLST")), &multi_column_list_class());
}

// A list made by code takes its creation flags as every control does, and
// takes the focus whatever the flags.
TEST(ListCreation, FlagsCommandAndOptionsAreApplied) {
  struct Case {
    uint32_t creation;
    bool visible, enabled;
  } cases[] = {
      {creation::kVisible | 0x0C, true, true},
      {0, false, true},
      {creation::kVisible | creation::kDisabled, true, false},
  };
  for (const Case& c : cases) {
    auto list = make_list({1, 2, 101, 102}, c.creation, 42, scroller_option::kVerticalBar, 18, 0);
    EXPECT_EQ(list->bounds, (Rect{1, 2, 101, 102}));
    EXPECT_EQ(list->command, 42u);
    EXPECT_EQ(list->options, c.creation & 0xFF);
    EXPECT_EQ((list->flags & view_flag::kVisible) != 0, c.visible) << c.creation;
    EXPECT_EQ((list->flags & view_flag::kEnabled) != 0, c.enabled) << c.creation;
    EXPECT_TRUE(list->flags & view_flag::kCanFocus) << c.creation;
    EXPECT_TRUE(list->flags & view_flag::kWindowHidden) << c.creation;
  }
}

}  // namespace
}  // namespace vh
