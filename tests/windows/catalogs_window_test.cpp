// The Catalogs window with the application behind it: adding by drops
// (the Cataloging window, the new row, the "Replace?" answers), Rename
// Item, Delete Catalog, cancelling a long scan, the list menu and the
// zoom box.
#include <gtest/gtest.h>

#include <filesystem>

#include "windows/command_numbers.h"
#include "framework/windows/popup_menu.h"
#include "framework/lists/list_view.h"
#include "framework/controls/text_box.h"
#include "framework/dialogs/file_dialog.h"
#include "services/theme_colours.h"
#include "windows/app_fixture.h"
#include "windows/rename_dialog.h"

namespace vh {
namespace {

struct CatalogsTest : test::AppFixture {
  // Catalogues a folder by dropping it and waits for the job to end.
  void add(const std::string& path) {
    drop({path});
    run_until_jobs_done();
  }
  const RenameDialog* open_dialog() {
    for (const auto& r : app->rows().rows())
      if (const RenameDialog* d = app->rename_dialog(r->number)) return d;
    return nullptr;
  }
  void type_into_dialog(const RenameDialog& d, const std::string& text) {
    d.text->set_text(text);
  }
  void press_return(Window* w) { platform->key(w->native.handle, code_of(Key::kReturn)); }
};

TEST_F(CatalogsTest, ADroppedFolderIsCataloguedIntoANewRowAndFile) {
  start();
  std::string src = make_source("Holiday", 5);
  drop({src});
  ASSERT_EQ(app->jobs().size(), 1u);
  CatalogingWindow& job = *app->jobs()[0];
  Window* w = job.window();
  EXPECT_EQ(w->title(), "Cataloging");
  EXPECT_EQ(w->content_bounds().width(), 390);
  EXPECT_EQ(w->content_bounds().height(), 120);
  EXPECT_TRUE(w->shown());
  run_until_jobs_done();
  EXPECT_FALSE(layer->alive(w));
  EXPECT_EQ(row_names(), std::vector<std::string>{"Holiday"});
  EXPECT_TRUE(exists(catalog_file("Holiday")));
  const CatalogRow& row = *app->rows().rows()[0];
  EXPECT_EQ(row.item_count, 7u);  // 5 files, a folder and its file
  EXPECT_EQ(row.item_count_text, "7");
  EXPECT_EQ(catalogs().list()->rows().row_count(), 1);
  EXPECT_TRUE(catalogs().list()->rows().is_selected(0));
  EXPECT_EQ(open_dialog(), nullptr);  // a good name needs no renaming
  EXPECT_TRUE(reported.empty());
}

TEST_F(CatalogsTest, SeveralDroppedFoldersAreCataloguedAtOnce) {
  start();
  drop({make_source("North", 30), make_source("South", 2), make_source("East", 9)});
  ASSERT_EQ(app->jobs().size(), 3u);
  // Three Cataloging windows, each its own place.
  EXPECT_NE(app->jobs()[0]->window()->native.frame, app->jobs()[1]->window()->native.frame);
  run_until_jobs_done();
  EXPECT_EQ(row_names(), (std::vector<std::string>{"East", "North", "South"}));
  EXPECT_EQ(app->rows().find_by_name("North", 0)->item_count, 32u);
  EXPECT_EQ(test::entries_in(catalogs_path()), 3u);
}

TEST_F(CatalogsTest, AddChoosesAFolderInTheChooseDialogAndCataloguesIt) {
  start();
  make_source("Chosen", 4);
  command(command::kAdd);
  FileDialog* chooser = app->choose_dialog();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->window()->find_view(dialog_view::kPrompt) != nullptr, true);
  chooser->go_to_typed_path(dir / "src");
  run_until([&] { return !chooser->listing() && chooser->rows().find("Chosen") >= 0; });
  chooser->command(dialog_command::kChooseRow, static_cast<uint32_t>(chooser->rows().find("Chosen")));
  EXPECT_EQ(app->choose_dialog(), nullptr);
  ASSERT_EQ(app->jobs().size(), 1u);
  run_until_jobs_done();
  EXPECT_EQ(row_names(), std::vector<std::string>{"Chosen"});
  EXPECT_TRUE(exists(catalog_file("Chosen")));
  // Cancelling the dialog adds nothing, and the next "Add..." opens a new one.
  command(command::kAdd);
  ASSERT_NE(app->choose_dialog(), nullptr);
  app->choose_dialog()->command(dialog_command::kCancel);
  EXPECT_EQ(app->choose_dialog(), nullptr);
  // The folder it was listing when cancelled is let go quietly.
  for (int i = 0; i < 50; ++i) layer->loop().run_once(false);
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(app->jobs().empty());
  EXPECT_EQ(row_names().size(), 1u);
}

TEST_F(CatalogsTest, DropsWithoutFilesAreRefusedAndAFileIsReported) {
  start();
  dir.write("plain.txt", "text");
  drop({dir / "plain.txt"});
  EXPECT_TRUE(app->jobs().empty());
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].code, 196715u);
  EXPECT_NE(reported[0].subject.find("plain.txt"), std::string::npos);
  PlatformEvent e;
  e.type = PlatformEvent::kDropFiles;
  e.window = catalogs().window()->native.handle;
  platform->send(e);  // nothing dropped: nothing happens
  EXPECT_TRUE(app->jobs().empty());
}

TEST_F(CatalogsTest, FoldersTheScanLeftOutAreCountedAtTheEnd) {
  start();
  std::string deep = "src/Deep";
  for (int level = 0; level < 33; ++level) deep += "/d";
  dir.mkdir(deep);
  add(dir / "src/Deep");
  EXPECT_EQ(row_names(), std::vector<std::string>{"Deep"});
  Alert* told = alert_titled("Cataloging");
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->request.message,
            "The catalog \x93" "Deep\x94 is stored, but not every folder is in it: 1 folder deeper than 32 levels "
            "not entered.");
  // A scan that left nothing out says nothing.
  close_alerts();
  add(make_source("Shallow"));
  EXPECT_EQ(alert_titled("Cataloging"), nullptr);
}

TEST_F(CatalogsTest, AGenericNameOpensRenameItemWhenTheScanEnds) {
  start();
  add(make_source("ab"));
  const RenameDialog* d = open_dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->window->title(), "Rename Item");
  EXPECT_EQ(d->window->content_bounds().width(), 360);
  EXPECT_EQ(d->text->text(), "ab");
}

TEST_F(CatalogsTest, AClashAsksReplaceAndEachAnswerDoesWhatItSays) {
  start();
  std::string src = make_source("Music");
  add(src);
  // The same name in another letter case clashes too.
  std::string other = make_source("MUSIC", 7);
  drop({other});
  Alert* ask = alert_titled("Replace?");
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->request.message, "There is already a catalog named \x93MUSIC\x94, replace it?");
  EXPECT_EQ(ask->request.button_titles[0], "Cancel");
  EXPECT_EQ(ask->request.button_titles[1], "Rename");
  EXPECT_EQ(ask->request.button_titles[2], "Replace");
  EXPECT_TRUE(ask->request.beep);
  EXPECT_FALSE(app->jobs()[0]->window()->shown());  // shown once the scan starts
  // Cancel: nothing changes.
  ask->choose(1);
  run_until_jobs_done();
  EXPECT_EQ(row_names(), std::vector<std::string>{"Music"});
  EXPECT_EQ(test::entries_in(catalogs_path()), 1u);

  // Rename: both stay, the new one numbered, and Rename Item opens for it.
  drop({other});
  alert_titled("Replace?")->choose(2);
  run_until_jobs_done();
  EXPECT_EQ(row_names(), (std::vector<std::string>{"Music", "MUSIC2"}));
  EXPECT_TRUE(exists(catalog_file("MUSIC2")));
  const RenameDialog* d = open_dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(app->rows().find_by_number(d->catalog)->name, "MUSIC2");

  // Replace: the old row and file give way to the new catalog.
  drop({other});
  alert_titled("Replace?")->choose(3);
  // Until the new catalog is written, the old one is still listed.
  EXPECT_EQ(row_names().size(), 2u);
  run_until_jobs_done();
  EXPECT_EQ(row_names(), (std::vector<std::string>{"Music", "MUSIC2"}));
  EXPECT_EQ(app->rows().find_by_name("music", 0)->item_count, 9u);  // the 7-file folder now
  EXPECT_EQ(test::entries_in(catalogs_path()), 2u);
  EXPECT_TRUE(reported.empty());
}

TEST_F(CatalogsTest, RenameItemRenamesTheFileThenTheRow) {
  start();
  add(make_source("Old Name"));
  ASSERT_TRUE(command(command::kRename, nullptr, 0));
  const RenameDialog* d = open_dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->text->text(), "Old Name");
  Window* w = d->window;
  type_into_dialog(*d, "Better Name");
  press_return(w);
  EXPECT_FALSE(layer->alive(w));
  EXPECT_EQ(row_names(), std::vector<std::string>{"Better Name"});
  EXPECT_TRUE(exists(catalog_file("Better Name")));
  EXPECT_FALSE(exists(catalog_file("Old Name")));

  // A name the file layer refuses leaves everything as it was.
  command(command::kRename, nullptr, 0);
  type_into_dialog(*open_dialog(), "trailing.");
  press_return(open_dialog()->window);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(row_names(), std::vector<std::string>{"Better Name"});
  EXPECT_TRUE(exists(catalog_file("Better Name")));

  // Escape cancels; a stale index does nothing.
  command(command::kRename, nullptr, 0);
  w = open_dialog()->window;
  platform->key(w->native.handle, code_of(Key::kEscape));
  EXPECT_FALSE(layer->alive(w));
  EXPECT_EQ(open_dialog(), nullptr);
  command(command::kRename, nullptr, 5);
  EXPECT_EQ(open_dialog(), nullptr);
}

TEST_F(CatalogsTest, ACatalogNamedInAnyScriptIsRenamedByEditingItsName) {
  const std::string photo = "\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE";  // "Фото"
  start();
  add(make_source(photo));
  ASSERT_EQ(row_names(), std::vector<std::string>{photo});
  command(command::kRename, nullptr, 0);
  const RenameDialog* d = open_dialog();
  ASSERT_NE(d, nullptr);
  // The box holds the real name, to be edited.
  EXPECT_EQ(d->text->text(), photo);
  EXPECT_EQ(d->text->encoding(), 1);
  Window* w = d->window;
  platform->key(w->native.handle, code_of(Key::kEnd));
  platform->type_utf8(w->native.handle, " 2003");
  press_return(w);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(row_names(), std::vector<std::string>{photo + " 2003"});
  EXPECT_EQ(app->rows().rows()[0]->name_encoding, 1);
  EXPECT_TRUE(exists(catalog_file(photo + " 2003")));
  EXPECT_FALSE(exists(catalog_file(photo)));
  // Back to a Windows-1252 name, a character at a time.
  command(command::kRename, nullptr, 0);
  w = open_dialog()->window;
  platform->key(w->native.handle, code_of(Key::kHome));
  for (int i = 0; i < 5; ++i) platform->key(w->native.handle, code_of(Key::kForwardDelete));
  EXPECT_EQ(open_dialog()->text->text(), "2003");
  EXPECT_EQ(open_dialog()->text->encoding(), 0);
  press_return(w);
  EXPECT_EQ(row_names(), std::vector<std::string>{"2003"});
  EXPECT_EQ(app->rows().rows()[0]->name_encoding, 0);
}

TEST_F(CatalogsTest, RenamingToAnotherCatalogsNameIgnoringCaseFails) {
  start();
  add(make_source("First"));
  add(make_source("Second"));
  command(command::kRename, nullptr, 1);  // "Second"
  type_into_dialog(*open_dialog(), "FIRST");
  press_return(open_dialog()->window);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(row_names(), (std::vector<std::string>{"First", "Second"}));
}

// The question shows a name as the list draws it: a carriage return or a
// direction control in it neither breaks the question nor turns it round,
// and a UTF-8 name is not shown as its bytes.
TEST_F(CatalogsTest, TheDeleteQuestionShowsTheNameAsItself) {
  struct Case {
    const char* name;
    const char* message;
    uint16_t encoding;
  };
  // A name in another script is quoted as itself, the message then UTF-8.
  const Case cases[] = {
      {"Two\rLines", "Delete catalog \x93Two?Lines\x94?", 0},
      {"Evil\xE2\x80\xAEtxt.exe", "Delete catalog \x93" "Evil?txt.exe\x94?", 0},
      {"\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE",
       "Delete catalog \xE2\x80\x9C\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE\xE2\x80\x9D?", 1},
  };
  start();
  for (const Case& c : cases) {
    // Made by another program, which the name rules do not bind.
    CatalogPtr built = test::build_catalog("R/\n  f | size=1\n");
    uint32_t length = 0;
    const uint8_t* image = catalog_image(built.get(), &length);
    dir.write(std::string("Catalogs/") + c.name, std::string(reinterpret_cast<const char*>(image), length));
    app->sync_with_catalogs_folder();
    CatalogRow* row = nullptr;
    for (const auto& r : app->rows().rows())
      if (r->name == c.name) row = r.get();
    ASSERT_NE(row, nullptr) << c.message;
    app->ask_delete(row->number);
    Alert* ask = alert_titled("Delete Catalog");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->request.message, c.message);
    EXPECT_EQ(ask->request.message_encoding, c.encoding) << c.message;
    close_alerts();
  }
}

TEST_F(CatalogsTest, DeleteAsksFirstAndThenRemovesTheFileAndTheRow) {
  start();
  add(make_source("Keep"));
  add(make_source("Gone"));
  ASSERT_EQ(row_names(), (std::vector<std::string>{"Gone", "Keep"}));
  command(command::kRename, nullptr, 0);  // a dialog the row holds goes with it
  command(command::kDelete, nullptr, 0);
  Alert* ask = alert_titled("Delete Catalog");
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->request.message, "Delete catalog \x93Gone\x94?");
  EXPECT_FALSE(ask->request.beep);
  // Escape is "Cancel".
  platform->key(ask->window->native.handle, code_of(Key::kEscape));
  EXPECT_EQ(alert_titled("Delete Catalog"), nullptr);
  EXPECT_EQ(row_names().size(), 2u);
  command(command::kDelete, nullptr, 0);
  Window* dialog = open_dialog()->window;
  alert_titled("Delete Catalog")->choose(1);
  EXPECT_EQ(row_names(), std::vector<std::string>{"Keep"});
  EXPECT_FALSE(exists(catalog_file("Gone")));
  EXPECT_TRUE(exists(catalog_file("Keep")));
  EXPECT_FALSE(layer->alive(dialog));
  EXPECT_EQ(catalogs().list()->rows().row_count(), 1);
}

TEST_F(CatalogsTest, CancelStopsALongScanAndWritesNothing) {
  start();
  for (int i = 0; i < 300; ++i) dir.mkdir("src/Big/f" + std::to_string(i) + "/g");
  drop({dir / "src/Big"});
  CatalogingWindow* job = app->jobs()[0].get();
  Window* w = job->window();
  for (int i = 0; i < 40; ++i) layer->loop().run_once(false);
  ASSERT_FALSE(job->over());
  // The Cancel button, clicked.
  Rect content = w->content_bounds();
  Point at = {content.left + 165, content.top + 100};
  platform->press(w->native.handle, at.x - w->native.frame.left, at.y - w->native.frame.top);
  platform->release(w->native.handle, at.x - w->native.frame.left, at.y - w->native.frame.top);
  EXPECT_TRUE(job->over());
  EXPECT_FALSE(layer->alive(w));
  run_until_jobs_done();
  EXPECT_TRUE(app->rows().rows().empty());
  EXPECT_EQ(test::entries_in(catalogs_path()), 0u);
}

TEST_F(CatalogsTest, ProgressShowsTheFolderAndTheItemsFound) {
  start();
  for (int i = 0; i < 200; ++i) dir.mkdir("src/Wide/d" + std::to_string(i));
  drop({dir / "src/Wide"});
  CatalogingWindow* job = app->jobs()[0].get();
  // Progress is shown at most every half second: let time pass between steps.
  while (!job->over() && job->items_text() == "0") {
    platform->advance(100);
    layer->loop().run_once(false);
  }
  EXPECT_NE(job->items_text(), "0");
  EXPECT_EQ(job->folder_text().substr(0, 1), "d");
  run_until_jobs_done();
}

TEST_F(CatalogsTest, TheListMenuBelowTheRowsOffersOnlyAddAndFind) {
  start();
  add(make_source("Only"));
  PopupMenu below, on_row;
  catalogs().fill_list_menu(-1, below);
  catalogs().fill_list_menu(0, on_row);
  ASSERT_EQ(below.items().size(), 7u);
  std::vector<std::string> titles;
  for (const MenuItem& i : below.items()) titles.push_back(i.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Add...", "Find...", "", "Rename Item...", "Delete Item", "",
                                              "Export To Text File..."}));
  for (size_t i : {0u, 1u}) EXPECT_FALSE(below.items()[i].flags & kMenuItemDisabled);
  for (size_t i : {3u, 4u, 6u}) {
    EXPECT_TRUE(below.items()[i].flags & kMenuItemDisabled);
    EXPECT_FALSE(on_row.items()[i].flags & kMenuItemDisabled);
  }
  // "Find..." on a row limits the Find window to that catalog.
  command(command::kFindInCatalog, nullptr, 0);
  EXPECT_EQ(app->find_window().catalog(), app->rows().rows()[0]->number);
  // A row gone since the menu opened: every catalog.
  command(command::kFindInCatalog, nullptr, 7);
  EXPECT_FALSE(app->find_window().catalog().has_value());
}

TEST_F(CatalogsTest, TheKeysSelectACatalogByNameAndOpenItsMenu) {
  start();
  for (const char* name : {"Music", "manuals", "Photos"}) add(make_source(name));
  ListView* list = catalogs().list();
  NativeHandle h = catalogs().window()->native.handle;
  layer->activate(catalogs().window());
  auto selected_name = [&] {
    int32_t row = list->rows().first_selected();
    return row < 0 ? std::string() : app->rows().rows()[static_cast<size_t>(row)]->name;
  };
  struct Step {
    const char* typed;
    Key key;
    uint32_t modifiers;
    const char* selected;
  } steps[] = {
      {"MAN", Key::kNone, 0, "manuals"},  // letter case folded
      {nullptr, Key::kEnd, 0, "Photos"},
      {nullptr, Key::kHome, 0, "manuals"},
      {nullptr, Key::kPageDown, 0, "Photos"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.selected);
    if (s.typed) platform->text(h, s.typed);
    else platform->key(h, code_of(s.key), s.modifiers);
    EXPECT_EQ(selected_name(), s.selected);
  }
  // The menu key opens the selected row's menu, with its row commands on.
  platform->key(h, code_of(Key::kMenu));
  Window* w = catalogs().window();
  ASSERT_TRUE(w->current_menu && w->current_menu->is_open());
  ASSERT_EQ(w->current_menu->items().size(), 7u);
  EXPECT_EQ(w->current_menu->items()[3].title, "Rename Item...");
  EXPECT_FALSE(w->current_menu->items()[3].flags & kMenuItemDisabled);
  w->current_menu->close();
}

// The first start: the empty list says how to fill it, in the middle of the
// list in the dimmed text colour, until a catalog is there.
TEST_F(CatalogsTest, AnEmptyListShowsHowToAddACatalogUntilOneIsThere) {
  start();
  ListView* list = catalogs().list();
  EXPECT_EQ(list->empty_text(), "No catalogs yet. Choose Add... (Ctrl+K) or drop a folder here.");
  EXPECT_TRUE(list->empty_text_shown());
  // Pixels of the hint in the window as last presented, in the band round
  // the middle of the list and in the whole body.
  auto hint_pixels = [&](bool middle_only) {
    layer->loop().run_once(false);  // windows are drawn again on the next turn
    const Window* w = catalogs().window();
    const DrawContext* picture = platform->window(w->native.handle)->picture.get();
    Rect body = list->scroller().content();
    int32_t mid = (body.top + body.bottom) / 2;
    int n = 0;
    for (int32_t y = middle_only ? mid - 12 : body.top; y < (middle_only ? mid + 12 : body.bottom); ++y)
      for (int32_t x = body.left; x < body.right; ++x)
        n += picture->pixel(w->native.insets.left + x, w->native.insets.top + y) == theme_colour(theme::kDimmedText);
    return n;
  };
  int middle = hint_pixels(true);
  EXPECT_GT(middle, 100);
  EXPECT_EQ(hint_pixels(false), middle);  // nothing of it elsewhere
  add(make_source("First"));
  EXPECT_FALSE(list->empty_text_shown());
  EXPECT_EQ(hint_pixels(false), 0);
  // The last catalog deleted: the hint is back.
  command(command::kDelete, nullptr, 0);
  alert_titled("Delete Catalog")->choose(1);
  EXPECT_TRUE(list->empty_text_shown());
  EXPECT_EQ(hint_pixels(true), middle);
}

TEST_F(CatalogsTest, TheZoomBoxFitsTheRows) {
  start();
  Window* w = catalogs().window();
  w->box_handler(w, 0, 0);
  EXPECT_EQ(w->content_bounds().height(), 150);  // no rows: the least height
  EXPECT_EQ(w->content_bounds().width(), 464);
  for (const char* name : {"One", "Two", "Three", "Four", "Five"}) add(make_source(name));
  w->set_content_bounds({w->content_bounds().left, w->content_bounds().top, w->content_bounds().left + 700,
                         w->content_bounds().top + 200});
  w->box_handler(w, 0, 0);
  // The rows, the header (20), the horizontal bar (15) and the border (3
  // above and below).
  EXPECT_EQ(w->content_bounds().height(), 5 * 34 + 41);
  EXPECT_EQ(w->content_bounds().width(), 700);
}

// After the zoom box every row shows whole, with nothing to scroll, whatever
// the size of the rows; and not a pixel more is taken than that.
TEST_F(CatalogsTest, AfterTheZoomBoxEveryRowShowsWithNothingToScroll) {
  struct Case {
    int rows;
    bool small_icons;
  };
  for (const Case c : {Case{7, true}, Case{7, false}, Case{12, true}, Case{4, false}}) {
    SCOPED_TRACE(std::to_string(c.rows) + (c.small_icons ? " small" : " large"));
    std::filesystem::remove_all(catalogs_path());
    for (int i = 0; i < c.rows; ++i) put_catalog("Disk" + std::to_string(i), "Root/\n  a.txt | size=1\n");
    restart();
    ASSERT_EQ(app->rows().size(), static_cast<size_t>(c.rows));
    catalogs().set_small_icons(c.small_icons);
    Window* w = catalogs().window();
    w->box_handler(w, 0, 0);
    ListView* list = catalogs().list();
    EXPECT_EQ(list->bounds.height(), w->content_bounds().height());
    EXPECT_EQ(list->scroller().max_y(), 0);
    EXPECT_EQ(list->scroller().y(), 0);
    const Rect shown = list->scroller().content();
    for (int32_t r = 0; r < c.rows; ++r) {
      Rect row = list->rows().row_rect(r);
      EXPECT_GE(row.top, shown.top) << "row " << r;
      EXPECT_LE(row.bottom, shown.bottom) << "row " << r;
    }
    // One pixel less and the last row would be cut.
    EXPECT_EQ(shown.bottom, list->rows().row_rect(c.rows - 1).bottom);
  }
}

}  // namespace
}  // namespace vh
