// The Find window with the application behind it: the small and the full
// panel's criteria, one catalog or every catalog, the results it shows,
// nothing found, Return, and a search asked for while the catalogs load.
#include <gtest/gtest.h>

#include "framework/views/container.h"
#include "framework/views/focus.h"

#include "services/date_time.h"
#include "windows/find_fixture.h"

namespace vh {
namespace {

struct FindTest : test::FindFixture {
  void SetUp() override {
    FindFixture::SetUp();
    put_two_catalogs();
    start();
  }
  void full_panel() {
    if (!find().full_panel()) command(command::kFindMoreOrLess, find().window());
  }
  void small_panel() {
    if (find().full_panel()) command(command::kFindMoreOrLess, find().window());
  }
};

TEST_F(FindTest, TheSmallPanelFindsTheWordsInEveryCatalogAndShowsTheResults) {
  EXPECT_FALSE(results().window()->shown());
  EXPECT_EQ(results().window()->title(), "Search Results");
  type_name("read me");
  run_find();
  // Both words, in any order and letter case; sorted by name (a space
  // before a period).
  EXPECT_EQ(listed(), (std::vector<std::string>{"Disk1:Readme - Copy of me.txt", "Disk1:README.TXT"}));
  EXPECT_TRUE(results().window()->shown());
  EXPECT_EQ(layer->active_window(), results().window());
  EXPECT_EQ(results().window()->title(), "Search Results: 2 items");
  EXPECT_TRUE(find().window()->shown());  // the Find window stays open
  EXPECT_EQ(platform->cursor, Cursor::kArrow);
}

TEST_F(FindTest, TheTitleCountsTheResultsInTheSingularForOne) {
  struct Case {
    const char* words;
    const char* title;
  } cases[] = {{"party list", "Search Results: 1 item"},
               {"party", "Search Results: 3 items"},
               {"beach", "Search Results: 2 items"}};
  for (const Case& c : cases) {
    type_name(c.words);
    run_find();
    EXPECT_EQ(results().window()->title(), c.title) << c.words;
  }
}

TEST_F(FindTest, NothingFoundSaysSoAndLeavesTheResultsCleared) {
  type_name("beach");
  run_find();
  ASSERT_EQ(results().results().size(), 2u);
  type_name("zebra");
  run_find();
  Alert* a = alert_titled("Find");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->request.message, "No items found.");
  EXPECT_TRUE(results().results().empty());
  EXPECT_EQ(results().list()->rows().row_count(), 0);
  EXPECT_EQ(results().window()->title(), "Search Results");
  EXPECT_EQ(results().path_line(), "");
}

TEST_F(FindTest, ReturnInTheFindWindowRunsTheSearch) {
  type_name("notes");
  layer->activate(find().window());
  platform->key(find().window()->native.handle, code_of(Key::kReturn));
  EXPECT_EQ(listed(), std::vector<std::string>{"Disk1:notes.txt"});
}

TEST_F(FindTest, TheSmallPanelUsesOnlyTheNameWhateverTheFullPanelSays) {
  full_panel();
  tick("tksz", true);
  box("sizl")->set_text("900");
  box("sizh")->set_text("1000");
  tick("tktp", true);
  box("type")->set_text("nothing/like-this");
  small_panel();
  type_name("beach");
  run_find();
  EXPECT_EQ(listed(), (std::vector<std::string>{"Disk1:beach party.jpg", "Backup:beach.jpg"}));
}

TEST_F(FindTest, TheFullPanelUsesEachTickedPart) {
  full_panel();
  struct Case {
    const char* name;
    bool exact;
    const char* type;        // null: not ticked
    const char* low;         // null: size not ticked
    const char* high;
    std::vector<std::string> found;
  } cases[] = {
      // 1 to 2 KB: 1024 to 2048 bytes, both included.
      {"", false, nullptr, "1", "2", {"Disk1:beach party.jpg", "Disk1:Readme - Copy of me.txt"}},
      // Bounds the wrong way round are exchanged; "1,000" reads 1000.
      {"", false, nullptr, "68", "1,000", {"Backup:beach.jpg"}},
      // An empty upper box: at least 4 KB.
      {"", false, nullptr, "4", "", {"Backup:beach.jpg", "Disk1:notes.txt"}},
      // An upper box without a number is empty too.
      {"", false, nullptr, "4", "abc", {"Backup:beach.jpg", "Disk1:notes.txt"}},
      {"", false, "image/JPEG", nullptr, nullptr, {"Disk1:beach party.jpg", "Backup:beach.jpg"}},
      {"party", false, "text", nullptr, nullptr, {"Backup:party list.txt"}},
      {"copy of", true, nullptr, nullptr, nullptr, {"Disk1:Readme - Copy of me.txt"}},
      {"me read", true, nullptr, nullptr, nullptr, {}},
  };
  for (const Case& c : cases) {
    tick("tknm", c.name[0] != 0);
    type_name(c.name);
    tick("exct", c.exact);
    tick("tktp", c.type != nullptr);
    box("type")->set_text(c.type ? c.type : "");
    tick("tksz", c.low != nullptr);
    box("sizl")->set_text(c.low ? c.low : "");
    box("sizh")->set_text(c.high ? c.high : "");
    close_alerts();
    run_find();
    if (c.found.empty()) EXPECT_NE(alert_titled("Find"), nullptr) << c.name;
    else EXPECT_EQ(listed(), c.found) << c.name << " " << (c.type ? c.type : "") << " " << (c.low ? c.low : "");
  }
}

TEST_F(FindTest, ADateRangeCoversItsWholeLastDayAndTheBoxesShowHowTheyWereRead) {
  // Items at the first and last millisecond of a local day, and just after.
  TimeValue day = parse_date("05 Mar 2003", date_flags::kFromLocal);
  ASSERT_NE(day, 0);
  dir.mkdir("Catalogs");
  put_catalog("Dates", "Dates/\n  first.txt | mod=" + std::to_string(day) + " created=" + std::to_string(day) +
                           "\n  last.txt | mod=" + std::to_string(day + test::kDay - 1) +
                           "\n  next.txt | mod=" + std::to_string(day + test::kDay) + "\n");
  restart();
  full_panel();
  tick("tknm", false);
  tick("tkdm", true);
  box("dtml")->set_text("5 March 2003");
  box("dtmh")->set_text("05 Mar 2003");
  run_find();
  EXPECT_EQ(listed(), (std::vector<std::string>{"Disk1:beach party.jpg", "Dates:first.txt", "Dates:last.txt",
                                                "Disk1:Readme - Copy of me.txt"}));
  EXPECT_EQ(box("dtml")->text(), "05 Mar 2003");
  EXPECT_EQ(box("dtmh")->text(), "05 Mar 2003");
  // A box that reads as no date shows "-" and leaves that end open.
  box("dtml")->set_text("");
  box("dtmh")->set_text("05 Mar 2003");
  run_find();
  EXPECT_EQ(box("dtml")->text(), "-");
  // Everything dated up to that day; undated items are not.
  EXPECT_EQ(listed(), (std::vector<std::string>{"Disk1:beach party.jpg", "Dates:first.txt", "Dates:last.txt",
                                                "Disk1:Readme - Copy of me.txt"}));
  box("dtml")->set_text("06 Mar 2003");
  box("dtmh")->set_text("");
  run_find();
  EXPECT_EQ(box("dtmh")->text(), "-");
  EXPECT_EQ(listed(), (std::vector<std::string>{"Dates:next.txt", "Disk1:notes.txt"}));
  // Created dates are their own range.
  tick("tkdm", false);
  tick("tkdc", true);
  box("dtcl")->set_text("05 Mar 2003");
  box("dtch")->set_text("05 Mar 2003");
  run_find();
  EXPECT_EQ(listed(), std::vector<std::string>{"Dates:first.txt"});
}

TEST_F(FindTest, ADateRangeTypedTheWrongWayRoundCoversBothWholeDays) {
  // Items at the first and last millisecond of two local days.
  TimeValue day = parse_date("05 Mar 2003", date_flags::kFromLocal);
  ASSERT_NE(day, 0);
  put_catalog("Dates", "Dates/\n  first.txt | mod=" + std::to_string(day) +
                           "\n  middle.txt | mod=" + std::to_string(day + test::kDay / 2) +
                           "\n  last.txt | mod=" + std::to_string(day + 2 * test::kDay - 1) +
                           "\n  next.txt | mod=" + std::to_string(day + 2 * test::kDay) + "\n");
  restart();
  full_panel();
  tick("tknm", false);
  tick("tkdm", true);
  struct Case {
    const char* low;
    const char* high;
  };
  for (Case c : {Case{"05 Mar 2003", "06 Mar 2003"}, Case{"06 Mar 2003", "05 Mar 2003"}}) {
    box("dtml")->set_text(c.low);
    box("dtmh")->set_text(c.high);
    run_find();
    std::vector<std::string> dates;
    for (const std::string& s : listed())
      if (s.starts_with("Dates:")) dates.push_back(s);
    EXPECT_EQ(dates, (std::vector<std::string>{"Dates:first.txt", "Dates:last.txt", "Dates:middle.txt"}))
        << c.low << " to " << c.high;
  }
}

TEST_F(FindTest, TheDateBoxesReadTheTypedFormsAndShowWhatTheyRead) {
  full_panel();
  tick("tknm", false);
  tick("tkdm", true);
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"2010-01-01", "01 Jan 2010"},
      {" 2010-1-1 ", "01 Jan 2010"},
      {"2010-01-01 10:30", "01 Jan 2010, 10:30"},
      {"2010-01-01T10:30:15", "01 Jan 2010, 10:30:15"},
      {"5 March 2003", "05 Mar 2003"},
      {"03/03/05", "05 Mar 2003"},
      {"Wed, 05 Mar 2003, 02:07 PM", "05 Mar 2003, 14:07"},
      {"Thu, 05 Mar 2003", "05 Mar 2003"},  // the weekday is not checked here
      {"2003-02-30", "-"},
      {"", "-"},
      {"soon", "-"},
  };
  for (const Case& c : cases) {
    box("dtml")->set_text(c.typed);
    box("dtmh")->set_text(c.typed);
    close_alerts();
    run_find();
    EXPECT_EQ(box("dtml")->text(), c.shown) << c.typed;
    EXPECT_EQ(box("dtmh")->text(), c.shown) << c.typed;
    // What is shown reads the same again.
    run_find();
    EXPECT_EQ(box("dtml")->text(), c.shown) << c.typed;
  }
}

TEST_F(FindTest, NamesStoredAsUtf8AreFoundByTheirText) {
  // A name with characters Windows-1252 lacks is stored as UTF-8
  // (encoding 1); the words typed (Windows-1252) find it, letter case
  // ignored.
  put_catalog("Travel", "Travel/\n  Z\xC3\xBCrich \xE6\x97\xA5\xE8\xA8\x98.txt | enc=1\n  zurich.txt\n");
  restart();
  type_name("Z\xDCRICH");  // typed in capitals
  run_find();
  ASSERT_EQ(results().results().size(), 1u);
  EXPECT_EQ(results().results()[0].name_encoding, 1);
  EXPECT_EQ(results().results()[0].name_view(), "Z\xC3\xBCrich \xE6\x97\xA5\xE8\xA8\x98.txt");
  click_first_row();
  EXPECT_EQ(results().path_line(), "Travel/Z\xC3\xBCrich \xE6\x97\xA5\xE8\xA8\x98.txt");
}

TEST_F(FindTest, TheDateBoxesStartWithToday) {
  std::string today = date_text(now(), date_flags::kShortDate | date_flags::kToLocal);
  for (const char* id : {"dtcl", "dtch", "dtml", "dtmh"})
    EXPECT_EQ(box(id)->text(), today);
  // And only the name is ticked.
  full_panel();
  EXPECT_EQ(find().tick_box(test::FindFixture::id("tknm"))->state(), kTickTicked);
  for (const char* id : {"exct", "tktp", "tksz", "tkdc", "tkdm"})
    EXPECT_EQ(find().tick_box(test::FindFixture::id(id))->state(), kTickClear);
}

TEST_F(FindTest, FindFromACatalogRowSearchesThatCatalogOnlyUntilItIsGone) {
  int32_t backup = catalogs().index_of(app->rows().find_by_name("Backup", 0)->number);
  command(command::kFindInCatalog, catalogs().window(), static_cast<uint32_t>(backup));
  EXPECT_EQ(find().catalog(), app->rows().find_by_name("Backup", 0)->number);
  // Switching panels keeps the scope, and both labels name the catalog.
  full_panel();
  EXPECT_EQ(label("fin2")->text(), "Backup");
  small_panel();
  type_name("beach");
  run_find();
  EXPECT_EQ(listed(), std::vector<std::string>{"Backup:beach.jpg"});
  // Once the catalog is deleted, every catalog is searched and the window
  // says so.
  app->rows().delete_catalog(app->rows().find_by_name("Backup", 0)->number, app->loader()->folder());
  catalogs().refresh();
  run_find();
  EXPECT_EQ(listed(), std::vector<std::string>{"Disk1:beach party.jpg"});
  EXPECT_FALSE(find().catalog());
  EXPECT_EQ(label("fin1")->text(), "every catalog");
}

// The cursors the program asked for, in order.
struct CursorLog : HeadlessPlatform {
  std::vector<Cursor> cursors;
  void set_cursor(Cursor shape) override {
    HeadlessPlatform::set_cursor(shape);
    cursors.push_back(shape);
  }
};

struct FindCapTest : test::FindFixture {
  CursorLog* log = nullptr;
  void SetUp() override {
    FindFixture::SetUp();
    layer.reset();
    auto p = std::make_unique<CursorLog>();
    log = p.get();
    platform = std::move(p);
    layer = std::make_unique<WindowLayer>(*platform);
    install_alert_presenter(*layer);
  }
  // A second run in the same data folder, its cursors logged afresh.
  void restart_logged() {
    close_alerts();
    app.reset();
    layer.reset();
    auto p = std::make_unique<CursorLog>();
    log = p.get();
    platform = std::move(p);
    layer = std::make_unique<WindowLayer>(*platform);
    install_alert_presenter(*layer);
    start();
    log->cursors.clear();
  }
};

TEST_F(FindCapTest, MoreThanHalfAMillionMatchesStopAtHalfAMillionUnderTheBusyCursor) {
  put_flat("First", 300'000);
  put_flat("Second", 300'000);
  start();
  type_name("file");
  run_find();
  EXPECT_EQ(results().results().size(), 500'000u);
  // The title says the search stopped there.
  EXPECT_EQ(results().window()->title(), "Search Results: 500000 items (limit reached)");
  // Every result of the first catalog, then the first of the second.
  size_t first = 0;
  for (const ResultEntry& e : results().results().entries())
    if (results().results().catalog_of(e).name == "First") ++first;
  EXPECT_EQ(first, 300'000u);
  // The busy cursor while the search ran (past 1000 results), the arrow
  // after it.
  ASSERT_GE(log->cursors.size(), 2u);
  EXPECT_EQ(log->cursors[log->cursors.size() - 2], Cursor::kBusy);
  EXPECT_EQ(log->cursors.back(), Cursor::kArrow);
  // A search of a few results in small catalogs leaves the cursor alone.
  app->rows().delete_catalog(app->rows().find_by_name("Second", 0)->number, app->loader()->folder());
  put_catalog("Small", "Small/\n  file1.txt\n");
  restart_logged();
  type_name("file1.txt");
  run_find();
  EXPECT_EQ(results().results().size(), 2u);
  EXPECT_TRUE(log->cursors.empty());
  // Over a million items, the busy cursor shows from the start.
  put_flat("Second", 750'000);
  restart_logged();
  type_name("file1.txt");
  run_find();
  EXPECT_EQ(log->cursors, (std::vector<Cursor>{Cursor::kBusy, Cursor::kArrow}));
}

TEST_F(FindTest, ShowingTheWindowSelectsTheNameTyped) {
  type_name("beach");
  command(command::kFindEveryCatalog);
  auto* name = static_cast<TextBox*>(find().window()->find_view(test::FindFixture::id("nam1")));
  EXPECT_EQ(name->engine.selection_start(), 0u);
  EXPECT_EQ(name->engine.selection_end(), 5u);
  EXPECT_EQ(layer->active_window(), find().window());
}

TEST_F(FindTest, FindPutsTheFocusInTheNameBoxOfThePanelShownWhereverItWasLeft) {
  command(command::kFindMoreOrLess, find().window());
  ASSERT_TRUE(find().full_panel());
  auto* root = dynamic_cast<Container*>(find().window()->root());
  ASSERT_NE(root, nullptr);
  auto* name = static_cast<TextBox*>(find().window()->find_view(test::FindFixture::id("nam2")));
  for (const char* other : {"sizl", "dtml"}) {
    focus_view(*root, find().window()->find_view(test::FindFixture::id(other)));
    ASSERT_NE(focused_leaf(*root), name);
    // Ctrl+F, and "Find..." on a catalog row.
    command(command::kFindEveryCatalog);
    EXPECT_EQ(focused_leaf(*root), name) << other;
    focus_view(*root, find().window()->find_view(test::FindFixture::id(other)));
    command(command::kFindInCatalog, catalogs().window(), 0);
    EXPECT_EQ(focused_leaf(*root), name) << other;
  }
}

TEST_F(FindTest, ASearchAskedForWhileTheCatalogsLoadRunsWhenTheyAreLoaded) {
  close_alerts();
  app.reset();
  app = std::make_unique<Application>(*layer, dir.path());
  app->start();
  ASSERT_FALSE(app->loader()->finished());
  type_name("beach");
  run_find();
  EXPECT_TRUE(app->find_waiting());
  EXPECT_EQ(platform->cursor, Cursor::kBusy);  // busy while waiting
  EXPECT_FALSE(results().window()->shown());
  run_until([&] { return results().window()->shown(); });
  EXPECT_FALSE(app->find_waiting());
  EXPECT_EQ(listed(), (std::vector<std::string>{"Disk1:beach party.jpg", "Backup:beach.jpg"}));
  EXPECT_EQ(platform->cursor, Cursor::kArrow);
}

}  // namespace
}  // namespace vh
