// The search results window: its layout and columns, the path line that
// follows the selection, sorting by a header, the list menu and what its
// commands reach, results whose catalog was deleted or replaced, hiding
// and zooming.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "framework/windows/popup_menu.h"
#include "framework/views/fonts.h"
#include "framework/views/name_text.h"
#include "services/theme_colours.h"
#include "windows/browser_window.h"
#include "windows/find_fixture.h"

namespace vh {
namespace {

struct ResultsTest : test::FindFixture {
  void SetUp() override {
    FindFixture::SetUp();
    put_two_catalogs();
    start();
  }
  void search(const std::string& words) {
    type_name(words);
    run_find();
  }
  // A click on a row of the list, as the user makes it.
  void click_row(int32_t row, uint8_t button = 1) {
    Window* w = results().window();
    Rect r = results().list()->rows().row_rect(row);
    Point screen = w->content_to_screen({r.left + 100, (r.top + r.bottom) / 2});
    Point p{screen.x - w->native.frame.left, screen.y - w->native.frame.top};
    platform->press(w->native.handle, p.x, p.y, button);
    platform->release(w->native.handle, p.x, p.y, button);
  }
  uint16_t number_of(const char* catalog) { return app->rows().find_by_name(catalog, 0)->number; }
};

TEST_F(ResultsTest, TheWindowIsBuiltHiddenWithItsStripAndColumns) {
  Window* w = results().window();
  EXPECT_FALSE(w->shown());
  EXPECT_EQ(w->content_bounds().width(), 600);
  EXPECT_EQ(w->content_bounds().height(), 350);
  EXPECT_EQ(results().list()->bounds, (Rect{0, 43, 600, 350}));
  ColumnHeader* header = results().list()->header();
  ASSERT_EQ(header->count(), 6u);
  const char* titles[] = {"", "Name", "Size", "Catalog", "Type", "Date Modified"};
  const int widths[] = {40, 270, 80, 200, 180, 270};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(header->column(c).title, titles[c]);
    EXPECT_EQ(header->column(c).width, widths[c]);
  }
  EXPECT_EQ(header->sort_column(), results_column::kName);
  EXPECT_EQ(results().list()->rows().row_height(), 34);
  // Resizing keeps the list under the strip, filling the window.
  w->set_content_bounds({w->content_bounds().left, w->content_bounds().top, w->content_bounds().left + 800,
                         w->content_bounds().top + 500});
  EXPECT_EQ(results().list()->bounds, (Rect{0, 43, 800, 500}));
}

TEST_F(ResultsTest, ThePathLineFollowsTheSelection) {
  search("a");  // every item with an "a" in its name
  struct Case {
    const char* name;
    const char* path;
    uint16_t icon;
  } cases[] = {
      {"beach party.jpg", "Disk1/Photo album/beach party.jpg", 0},
      // A folder ends with "/".
      {"Photo album", "Disk1/Photo album/", 40},
      // The root named otherwise than its catalog: the catalog says where.
      {"party list.txt", "[Backup]  Volume/party/party list.txt", 0},
      {"party", "[Backup]  Volume/party/", 40},
  };
  for (const Case& c : cases) {
    int32_t row = row_named(c.name);
    ASSERT_GE(row, 0) << c.name;
    click_row(row);
    EXPECT_EQ(results().path_line(), c.path);
    if (c.icon) {
      EXPECT_EQ(results().shown_icon(), c.icon);
    }
    EXPECT_EQ(results().shown_icon(), results().results()[static_cast<size_t>(row)].icon);
  }
  // No row selected: the line is empty.
  results().list()->rows().deselect_all();
  command(command::kResultsChoose, results().window());
  EXPECT_EQ(results().path_line(), "");
  EXPECT_EQ(results().shown_icon(), 0);
}

// However deep the item, its path shows on one line with the item's own
// name whole at its end: the middle of the path gives way to an ellipsis,
// as much of it as the window's width needs, in Windows-1252 names and in
// UTF-8 ones alike. The item here is as deep as a catalog holds: the root,
// 31 levels of folders and the item.
TEST_F(ResultsTest, ADeepPathStaysOneLineWithTheItemsNameInView) {
  struct Case {
    const char* what;
    std::string level;  // the name of each folder, with its depth after it
    std::string item;
    std::string attributes;
    std::string drawn_item;  // as the fonts draw it
  };
  const Case cases[] = {
      {"Windows-1252", "folder level ", "needle.ext", "", "needle.ext"},
      {"UTF-8", "\xC3\x9Cn\xC3\xAF-\xE6\x97\xA5 folder ", "needle-na\xC3\xAFve-\xE6\x97\xA5\xE6\x9C\xAC.txt", " | enc=1",
       "needle-na\xC3\xAFve-\xE6\x97\xA5\xE6\x9C\xAC.txt"},
  };
  const Font font = font_for_number(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string tree = "Deep/\n", indent = "  ", full = "Deep";
    for (int level = 0; level < 31; ++level) {
      std::string name = c.level + std::to_string(level);
      tree += indent + name + "/" + c.attributes + "\n";
      full += "/" + name;
      indent += "  ";
    }
    tree += indent + c.item + c.attributes + "\n";
    full += "/" + c.item;
    std::filesystem::remove_all(catalogs_path());
    put_catalog("Deep", tree);
    restart();
    search("needle");
    ASSERT_EQ(results().results().size(), 1u);
    Window* w = results().window();
    auto resize = [&](int32_t width) {
      Rect b = w->content_bounds();
      w->set_content_bounds({b.left, b.top, b.left + width, b.bottom});
    };
    resize(600);
    click_row(0);
    // The line itself keeps the whole path.
    EXPECT_EQ(results().path_line(), full);
    std::string previous;
    for (int32_t width : {600, 400, 250}) {
      SCOPED_TRACE(width);
      resize(width);
      const int32_t room = width - 50;  // the line runs from 45 to 5 short of the right edge
      const ShownName line = results().shown_path_line();
      const std::string& shown = line.bytes;
      EXPECT_LE(measure_name(font, shown, line.encoding), room);
      EXPECT_GT(measure_name(font, shown, line.encoding), room - 20);  // the room is used
      // One ellipsis: "\x85" in Windows-1252, U+2026 in UTF-8.
      const std::string ellipsis = line.encoding == kNameRawBytes ? "\xE2\x80\xA6" : "\x85";
      size_t at = shown.find(ellipsis);
      ASSERT_NE(at, std::string::npos) << shown;
      EXPECT_EQ(shown.find(ellipsis, at + 1), std::string::npos) << shown;
      // The item's name whole, after its folder's "/" or the ellipsis.
      ASSERT_GT(shown.size(), c.drawn_item.size() + 1);
      EXPECT_TRUE(shown.ends_with(c.drawn_item)) << shown;
      std::string_view before = std::string_view(shown).substr(0, shown.size() - c.drawn_item.size());
      EXPECT_TRUE(before.ends_with("/") || before.ends_with(ellipsis)) << shown;
      EXPECT_EQ(shown.substr(0, 5), "Deep/");  // the start stays too
      if (!previous.empty()) {
        EXPECT_LT(shown.size(), previous.size());
      }
      previous = shown;
      // Drawn on one line: the ink of the line is one line high.
      layer->loop().run_once(false);
      const DrawContext* picture = platform->window(w->native.handle)->picture.get();
      int32_t top = 1000, bottom = -1;
      for (int32_t y = 0; y < 43; ++y)
        for (int32_t x = 45; x < width - 5; ++x)
          if (picture->pixel(w->native.insets.left + x, w->native.insets.top + y) ==
              theme_colour(theme::kLabelText))
            top = std::min(top, y), bottom = std::max(bottom, y);
      ASSERT_GE(bottom, 0) << "no path drawn";
      EXPECT_LT(bottom - top, line_height(font));
    }
    // Wide enough for all of it: nothing is left out.
    resize(measure_name(font, full, kNameRawBytes) + 50);
    EXPECT_EQ(results().shown_path_line().bytes, full);
  }
}

TEST_F(ResultsTest, ALongCatalogNameIsCutInThePathLine) {
  // 70 characters, the root named otherwise; in Windows-1252 and in UTF-8
  // (two bytes a character: cut between characters).
  std::string cp1252(70, 'x');
  std::string utf8;
  for (int i = 0; i < 35; ++i) utf8 += "\xC3\xA9";
  put_catalog(cp1252, "Root/\n  needle.txt\n");
  restart();
  search("needle");
  click_row(0);
  EXPECT_EQ(results().path_line(), "[" + std::string(60, 'x') + "]  Root/needle.txt");
  CatalogRow* row = app->rows().find_by_name(cp1252, 0);
  ASSERT_NE(row, nullptr);
  app->rows().rename(row->number, app->loader()->folder(), utf8, 1);
  EXPECT_EQ(results().path_text(results().results()[0]), "[" + utf8.substr(0, 60) + "]  Root/needle.txt");
  // 59 bytes would split the 30th character: it is left out whole.
  std::string odd = "a" + utf8;
  app->rows().rename(row->number, app->loader()->folder(), odd, 1);
  EXPECT_EQ(results().path_text(results().results()[0]), "[" + odd.substr(0, 59) + "]  Root/needle.txt");
}

TEST_F(ResultsTest, AHeaderClickSortsAndKeepsTheSelectedResult) {
  search("a");
  int32_t row = row_named("party list.txt");
  ASSERT_GE(row, 0);
  click_row(row);
  ListView* list = results().list();
  list->header()->set_sort_column(results_column::kSize);
  list->sort_changed(results_column::kName, results_column::kSize);
  EXPECT_EQ(results().results().sort_column(), results_column::kSize);
  // Larger first.
  for (size_t i = 1; i < results().results().size(); ++i)
    EXPECT_GE(results().results()[i - 1].size, results().results()[i].size);
  int32_t now = list->rows().first_selected();
  ASSERT_GE(now, 0);
  EXPECT_EQ(results().results()[static_cast<size_t>(now)].name_view(), "party list.txt");
  // A new search keeps the column the user chose.
  search("beach");
  EXPECT_EQ(listed(), (std::vector<std::string>{"Backup:beach.jpg", "Disk1:beach party.jpg"}));
}

TEST_F(ResultsTest, TheListMenuOffersTheItemCommandsOnlyOnARow) {
  search("beach");
  PopupMenu below, on_row;
  results().fill_list_menu(-1, below);
  results().fill_list_menu(0, on_row);
  std::vector<std::string> titles;
  for (const MenuItem& i : below.items()) titles.push_back(i.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Get Info", "Show In Catalog", "Show Real File", "Open Real File", "",
                                              "Export To Text File..."}));
  for (size_t i : {0u, 1u, 2u, 3u}) {
    EXPECT_TRUE(below.items()[i].flags & kMenuItemDisabled);
    EXPECT_FALSE(on_row.items()[i].flags & kMenuItemDisabled);
  }
  EXPECT_FALSE(below.items()[5].flags & kMenuItemDisabled);
  PopupMenu window_menu;
  ResultsWindow::fill_window_menu(window_menu);
  ASSERT_EQ(window_menu.items().size(), 1u);
  EXPECT_EQ(window_menu.items()[0].command, command::kExportList);
}

TEST_F(ResultsTest, TheItemCommandsReachTheItemOfTheResult) {
  search("beach");
  int32_t row = row_named("beach party.jpg");
  const ResultEntry* e = results().entry_at(row);
  ASSERT_NE(e, nullptr);
  const uint16_t catalog = e->catalog;
  const uint32_t item = e->item;
  // Get Info opens the item's window.
  size_t infos = app->item_info_windows().size();
  command(command::kResultsGetInfo, results().window(), static_cast<uint32_t>(row));
  EXPECT_EQ(app->item_info_windows().size(), infos + 1);
  // "Show In Catalog" opens the catalog's browser at the item, selected.
  command(command::kResultsShowInCatalog, results().window(), static_cast<uint32_t>(row));
  BrowserWindow* b = app->browser(catalog);
  ASSERT_NE(b, nullptr);
  int32_t selected = b->list()->rows().first_selected();
  ASSERT_GE(selected, 0);
  ASSERT_NE(b->entry_at(static_cast<uint32_t>(selected)), nullptr);
  EXPECT_EQ(b->entry_at(static_cast<uint32_t>(selected))->item, item);
  // The real file: no disk of the catalog's name is mounted here, and the
  // alert names it.
  for (uint32_t c : {command::kResultsShowReal, command::kResultsOpenReal}) {
    close_alerts();
    command(c, results().window(), static_cast<uint32_t>(row));
    // The volumes are read off the loop's thread.
    run_until([&] { return app->real_items_being_located() == 0; });
    Alert* a = alert_titled("Vellumhoard");
    ASSERT_NE(a, nullptr) << c;
    EXPECT_NE(a->request.message.find("Disk1"), std::string::npos) << a->request.message;
  }
  // A row beyond the list does nothing.
  close_alerts();
  infos = app->item_info_windows().size();
  command(command::kResultsGetInfo, results().window(), 99);
  EXPECT_EQ(app->item_info_windows().size(), infos);
  EXPECT_EQ(open_alerts().size(), 0u);
}

TEST_F(ResultsTest, ResultsOfADeletedCatalogStayListedAndFindNothing) {
  search("beach");
  int32_t row = row_named("beach party.jpg");
  const uint16_t gone = number_of("Disk1");
  app->rows().delete_catalog(gone, app->loader()->folder());
  catalogs().refresh();
  EXPECT_EQ(results().results().size(), 2u);
  click_row(row);
  EXPECT_EQ(results().path_line(), "(item not found)");
  close_alerts();
  int beeps = platform->beeps;
  size_t infos = app->item_info_windows().size();
  for (uint32_t c : {command::kResultsGetInfo, command::kResultsShowInCatalog})
    command(c, results().window(), static_cast<uint32_t>(row));
  EXPECT_EQ(app->item_info_windows().size(), infos);
  EXPECT_EQ(app->browser(gone), nullptr);
  EXPECT_EQ(platform->beeps, beeps);
  command(command::kResultsShowReal, results().window(), static_cast<uint32_t>(row));
  EXPECT_EQ(platform->beeps, beeps + 1);
  EXPECT_EQ(open_alerts().size(), 0u);
  // The rows still draw what the results copied.
  layer->update_all();
}

TEST_F(ResultsTest, ResultsOfAReplacedCatalogDoNotReachTheNewCatalog) {
  search("beach");
  int32_t row = row_named("beach party.jpg");
  // Cataloguing "Disk1" again replaces its row with a new catalog number.
  std::string src = make_source("Disk1", 2);
  drop({src});
  run_until([&] { return alert_titled("Replace?") != nullptr || app->jobs().empty(); });
  if (!app->jobs().empty() && app->jobs()[0]->clash_alert()) command(command::kClashReplace, app->jobs()[0]->clash_alert()->window);
  run_until_jobs_done();
  ASSERT_NE(app->rows().find_by_name("Disk1", 0), nullptr);
  click_row(row);
  EXPECT_EQ(results().path_line(), "(item not found)");
}

TEST_F(ResultsTest, CloseAndEscapeHideTheWindow) {
  search("beach");
  ASSERT_TRUE(results().window()->shown());
  command(command::kResultsHide, results().window());
  EXPECT_FALSE(results().window()->shown());
  search("beach");
  ASSERT_TRUE(results().window()->shown());
  platform->key(results().window()->native.handle, code_of(Key::kEscape));
  EXPECT_FALSE(results().window()->shown());
  // Its results stay for the next time it shows.
  EXPECT_EQ(results().results().size(), 2u);
}

TEST_F(ResultsTest, TheZoomBoxFitsTheRows) {
  Window* w = results().window();
  w->box_handler(w, 0, 0);
  EXPECT_EQ(w->content_bounds().width(), 600);
  EXPECT_EQ(w->content_bounds().height(), 150);  // no rows: the least height
  search("beach");
  ASSERT_EQ(results().results().size(), 2u);
  w->box_handler(w, 0, 0);
  EXPECT_EQ(w->content_bounds().height(), 43 + 2 * 34 + 41);
  search("a");
  const int32_t n = static_cast<int32_t>(results().results().size());
  ASSERT_GE(n, 4);
  w->box_handler(w, 0, 0);
  // The strip (43), then the list: its rows, its header (20), its horizontal
  // bar (15) and its border (3 above and below).
  EXPECT_EQ(w->content_bounds().height(), 43 + n * 34 + 41);
  // Every row shows whole, with nothing to scroll.
  ListView* list = results().list();
  EXPECT_EQ(list->scroller().max_y(), 0);
  EXPECT_EQ(list->scroller().content().bottom, list->rows().row_rect(n - 1).bottom);
  // Small icons too.
  results().set_small_icons(true);
  w->box_handler(w, 0, 0);
  EXPECT_EQ(w->content_bounds().height(), 43 + n * 18 + 41);
  EXPECT_EQ(list->scroller().max_y(), 0);
}

TEST_F(ResultsTest, ZoomingManyRowsKeepsTheWindowOnTheScreen) {
  // 200 rows would need 6,834 pixels: the window grows to the bottom of the
  // screen's work area, not past it, where its grip could not be reached.
  put_flat("Many", 200);
  restart();
  search("file");
  ASSERT_EQ(results().results().size(), 200u);
  Window* w = results().window();
  Rect before = w->native.frame;
  Rect area = layer->work_area_near(before);
  w->box_handler(w, 0, 0);
  Rect after = w->native.frame;
  EXPECT_EQ(w->content_bounds().width(), 600);
  EXPECT_EQ(after.top, before.top);
  EXPECT_LE(after.bottom, area.bottom);
  EXPECT_GT(after.height(), before.height());  // it did grow, as far as it could
  EXPECT_GE(w->content_bounds().height(), 150);
}

TEST_F(ResultsTest, TheFrameIsKeptInTheSettings) {
  Window* w = results().window();
  Rect frame = w->native.frame;
  layer->restore_frame(w, {frame.left + 40, frame.top + 30, frame.right + 140, frame.bottom + 60});
  Rect moved = w->native.frame;
  app->quit();
  restart();
  EXPECT_EQ(results().window()->native.frame, moved);
}

}  // namespace
}  // namespace vh
