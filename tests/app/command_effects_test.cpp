// Every command of the table does its work: for each, the application is
// brought into a state where the command is enabled (the window that sends
// it open, a row or an item to act on), the command is sent as its window
// sends it, and what it does is seen: a window opens or closes, a dialog
// appears, the rows or the shown folder change, the desktop is asked to
// open something. What the command brings about does not hold before it.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "app/commands.h"
#include "framework/lists/list_tree.h"
#include "framework/lists/list_view.h"
#include "framework/controls/text_box.h"
#include "services/appearance.h"
#include "services/big_endian.h"
#include "services/volumes.h"
#include "windows/batch_add_window.h"
#include "windows/browser_window.h"
#include "windows/catalogs_window.h"
#include "windows/find_fixture.h"
#include "windows/rename_dialog.h"
#include "windows/settings_window.h"

namespace vh {
namespace {

// Declared ahead so that Step and Holds can name the fixture; Row is built from those pointers,
// and the fixture must then come after Row because it takes Row as its parameter type.
struct CommandEffectsTest;
using Step = void (*)(CommandEffectsTest&);
using Holds = bool (*)(CommandEffectsTest&);

// One case of the command table. TheCommandDoesItsWork runs prepare, asks done and expects false
// when looks_first is set, sends the command from `from` with `kind` and `value`, runs settle if
// there is one, and then expects done to hold.
struct Row {
  uint32_t command;
  const char* name;  // for the test's name
  Step prepare;      // the state where the command is enabled; sets the sender
  Holds done;        // what the command brings about
  // When this is left null, done is asked right after handle_command returns. real_item_located
  // and jobs_done wait on the loop so that done sees the finished work.
  Step settle = nullptr;  // lets work the command started off the loop's thread end
  // In kRows only BrowserSaveFrame clears this, because its check opens the Backup browser and
  // would change the state it is meant to check.
  bool looks_first = true;  // `done` may be asked before the command (it changes nothing)
};

// googletest calls this to print a parameter in failure messages. Without it a Row would be shown
// as raw bytes; with it the row shows as, for example, "Settings (n)".
void PrintTo(const Row& r, std::ostream* os) { *os << r.name << " (" << r.command << ")"; }

// Parameterised over Row, so kRows is run once per entry on a fresh FindFixture.
struct CommandEffectsTest : test::FindFixture, ::testing::WithParamInterface<Row> {
  // A member, so the source lives and dies with each test. The steps add folders to it through
  // mount_fake.
  FakeVolumeSource volumes;
  // What the command is sent with.
  Window* from = nullptr;
  // The Notice's value. Row commands read it as the index of a row in the catalogs window (see
  // on_disk1_row). Dialogs read it as a button (2 is used for "not saved" or "nothing chosen").
  // For the browser, tree and appearance menus it is a row, a node or a menu entry.
  uint32_t value = 0;
  // The Notice's kind. It stays 1 unless a step sets it, as browser_tree_node does with
  // kTreeExpanded.
  uint32_t kind = 1;
  // What a step noted for the check.
  uint32_t noted = 0;

  // The appearance is reset both here and in TearDown, so a test that changes it
  // (SettingsAppearance) does not carry it into the next test.
  void SetUp() override {
    FindFixture::SetUp();
    set_volume_source(&volumes);
    apply_appearance({});
  }
  // Null puts back the Linux source. Without this, the global source would keep pointing at
  // `volumes` after the fixture is destroyed.
  void TearDown() override {
    FindFixture::TearDown();
    set_volume_source(nullptr);
    apply_appearance({});
  }

  // Dereferences the lookup directly, so the named row must exist. Every caller names a row that
  // its state has made.
  uint16_t number_of(const std::string& name) { return app->rows().find_by_name(name, 0)->number; }
  // The catalogs window's position of the row, which is the value that row commands expect.
  uint32_t index_of(const std::string& name) { return static_cast<uint32_t>(catalogs().index_of(number_of(name))); }
  // Gives 0 for a missing row, so the clash checks can compare counts for Disk12 whether or not it
  // was made.
  uint32_t items_of(const std::string& name) {
    CatalogRow* row = app->rows().find_by_name(name, 0);
    return row ? row->item_count : 0;
  }
  bool has_row(const std::string& name) { return app->rows().find_by_name(name, 0) != nullptr; }
  void mount(const std::string& label, const std::string& folder) {
    mount_fake(volumes, label, folder);
  }
  // Null while Disk1 has no browser open; OpenCatalog and BrowserClose rely on this.
  BrowserWindow* disk1() { return app->browser(number_of("Disk1")); }
  // Searches only the visible entries of the shown folder. A missing name records a failure and
  // returns 0, so the test goes on but is marked failed.
  uint32_t browser_row(const std::string& name) {
    BrowserWindow* b = disk1();
    for (size_t r = 0; r < b->entries().visible_count(); ++r)
      if (b->entries().visible(r)->name == name) return static_cast<uint32_t>(r);
    ADD_FAILURE() << "no row " << name;
    return 0;
  }
  // The first cataloging job, or null once all jobs have ended. The clash and cancel checks use
  // the null case.
  CatalogingWindow* job() { return app->jobs().empty() ? nullptr : app->jobs()[0].get(); }
};

// [SECTION] States

void two_catalogs(CommandEffectsTest& t) {
  // The base state: two catalogs loaded and the catalogs window as the sender. The other steps
  // build on it.
  t.put_two_catalogs();
  t.start();
  t.from = t.catalogs().window();
}

void on_disk1_row(CommandEffectsTest& t) {
  two_catalogs(t);
  // Makes Disk1 the row that catalog commands act on.
  t.value = t.index_of("Disk1");
}

void settings_open(CommandEffectsTest& t) {
  two_catalogs(t);
  t.app->open_settings_window();
  ASSERT_NE(t.app->settings_window(), nullptr);
  t.from = t.app->settings_window()->window();
}

// Writes a file of 136 + 816 zero bytes. Its only non-zero fields are a four-byte tag, a 16-bit 1
// at offset 4, and the same 136 and 816 written big-endian at offsets 60 and 64. The file goes
// into Appearances before the start, and SettingsAppearance expects "Blue.qap" to become the
// current appearance.
void settings_open_with_appearance_file(CommandEffectsTest& t) {
  std::vector<uint8_t> d(136 + 816, 0);
  std::memcpy(d.data(), "%QAP", 4);
  write_be16(d.data() + 4, 1);
  write_be32(d.data() + 60, 136);
  write_be32(d.data() + 64, 816);
  t.dir.write("Appearances/Blue.qap", std::string(d.begin(), d.end()));
  settings_open(t);
  t.value = 2;  // the file, after the built-in one and a separator
}

// Hidden first, because FindEveryCatalog must show the Find window; done would already hold on a
// shown window with no catalog.
void find_hidden(CommandEffectsTest& t) {
  two_catalogs(t);
  t.find().hide();
  t.from = t.find().window();
}

void find_shown(CommandEffectsTest& t) {
  two_catalogs(t);
  t.from = t.find().window();
}

// FindRun expects exactly two results for "beach" from the catalogs of put_two_catalogs.
void find_typed(CommandEffectsTest& t) {
  find_shown(t);
  t.type_name("beach");
}

// A job waits for the answer to "Replace?".
void clash_asked(CommandEffectsTest& t) {
  // Dropping a source named like an existing catalog makes the job stop at the clash alert. Cancel
  // keeps Disk1 at 5 items, Replace makes it 8, and Rename makes Disk12 with 8.
  two_catalogs(t);
  t.drop({t.make_source("Disk1", 6)});  // eight items, where the catalog has five
  ASSERT_NE(t.job(), nullptr);
  ASSERT_NE(t.job()->clash_alert(), nullptr);
  t.from = t.job()->clash_alert()->window;
}

void job_running(CommandEffectsTest& t) {
  // Same waiting job, but the command is sent from the job's own window. CatalogingCancel accepts
  // the job being gone or being over.
  clash_asked(t);
  t.from = t.job()->window();
}

void choose_dialog_open(CommandEffectsTest& t) {
  two_catalogs(t);
  t.command(command::kAdd);
  ASSERT_NE(t.app->choose_dialog(), nullptr);
  t.from = t.app->choose_dialog()->window();
  t.value = 2;  // nothing chosen
}

// Waits until the batch-add window has finished reading, so the icon noted here does not change on
// its own. BatchAddPoll must then change it.
void batch_add_open(CommandEffectsTest& t) {
  two_catalogs(t);
  t.app->start_batch_add();
  ASSERT_NE(t.app->batch_add_window(), nullptr);
  t.run_until([&] { return !t.app->batch_add_reading(); });
  t.from = t.app->batch_add_window()->window();
  t.noted = t.app->batch_add_window()->icon();
}

void rename_open(CommandEffectsTest& t) {
  two_catalogs(t);
  t.app->open_rename_dialog(t.number_of("Disk1"));
  const RenameDialog* d = t.app->rename_dialog(t.number_of("Disk1"));
  ASSERT_NE(d, nullptr);
  // The rename dialog's text is set, so RenameConfirm should leave a "Renamed" row and no Disk1.
  d->text->set_text("Renamed");
  t.from = d->window;
}

void delete_asked(CommandEffectsTest& t) {
  two_catalogs(t);
  t.app->ask_delete(t.number_of("Disk1"));
  ASSERT_NE(t.app->delete_alert(t.number_of("Disk1")), nullptr);
  t.from = t.app->delete_alert(t.number_of("Disk1"))->window;
}

void export_dialog_open(CommandEffectsTest& t) {
  two_catalogs(t);
  t.app->open_catalog_export_dialog(t.number_of("Disk1"));
  ASSERT_NE(t.app->catalog_export_dialog(t.number_of("Disk1")), nullptr);
  t.from = t.app->catalog_export_dialog(t.number_of("Disk1"))->window();
  t.value = 2;  // not saved
}

void browser_open(CommandEffectsTest& t) {
  // Mounts Disk1 at mnt/disk1 before the start. BrowserShowReal and BrowserOpenReal expect the
  // desktop to be asked to open paths under that folder.
  t.mount("Disk1", "mnt/disk1");
  two_catalogs(t);
  t.app->open_browser(t.number_of("Disk1"));
  ASSERT_NE(t.disk1(), nullptr);
  t.from = t.disk1()->window();
}

void browser_on_folder_row(CommandEffectsTest& t) {
  browser_open(t);
  t.value = t.browser_row("Photo album");
}

void browser_on_file_row(CommandEffectsTest& t) {
  browser_open(t);
  t.value = t.browser_row("notes.txt");
}

void browser_in_folder(CommandEffectsTest& t) {
  browser_open(t);
  // Enters "Photo album" directly, so shown_folder is non-zero and both BrowserBack and
  // BrowserPath have a level to go up to.
  t.disk1()->show_folder(t.disk1()->entries().visible(t.browser_row("Photo album"))->item);
  ASSERT_NE(t.disk1()->shown_folder(), 0u);
  t.value = 1;  // one level up, on the path menu
}

void browser_tree_node(CommandEffectsTest& t) {
  browser_open(t);
  // The first folder under the root. done checks that this node is expanded after the command.
  std::vector<NodeId> folders = t.disk1()->tree()->children_of(kRootNode);
  ASSERT_FALSE(folders.empty());
  t.value = folders[0];
  t.kind = browser_window::kTreeExpanded;
}

// The browser made 700 by 420 before its size is saved for later ones.
void browser_resized(CommandEffectsTest& t) {
  browser_open(t);
  // Keeps the window's left and top and sets only the size that BrowserSaveFrame's check compares
  // against.
  Rect content = t.disk1()->window()->content_bounds();
  t.disk1()->window()->set_content_bounds({content.left, content.top, content.left + 700, content.top + 420});
}

void results_shown(CommandEffectsTest& t) {
  // Both volumes are mounted, so the results' real items can be located. value 0 means the first
  // result.
  t.mount("Disk1", "mnt/disk1");
  t.mount("Volume", "mnt/volume");
  find_typed(t);
  t.run_find();
  ASSERT_FALSE(t.results().results().empty());
  ASSERT_TRUE(t.results().window()->shown());
  t.from = t.results().window();
  t.value = 0;
}

void result_selected(CommandEffectsTest& t) {
  results_shown(t);
  // ResultsChoose needs a selection; its check expects the path line to become non-empty.
  t.results().list()->rows().select_only(0);
}

void results_export_open(CommandEffectsTest& t) {
  results_shown(t);
  t.app->open_results_export_dialog();
  ASSERT_NE(t.app->results_export_dialog(), nullptr);
  t.from = t.app->results_export_dialog()->window();
  t.value = 2;  // not saved
}

void about_open(CommandEffectsTest& t) {
  two_catalogs(t);
  t.command(command::kAbout);
  ASSERT_NE(t.app->about_box(), nullptr);
  t.from = t.app->about_box();
}

void load_error_shown(CommandEffectsTest& t) {
  // Written before the start, so loading produces exactly one load error window to send from.
  t.dir.write("Catalogs/Broken", "%ViZ this is not a catalog");
  two_catalogs(t);
  ASSERT_EQ(t.app->load_error_windows().size(), 1u);
  t.from = t.app->load_error_windows()[0];
}

// [SECTION] Settling

void real_item_located(CommandEffectsTest& t) {
  // Waits until the count of real items still being located reaches 0; the desktop is asked only
  // after that.
  t.run_until([&] { return t.app->real_items_being_located() == 0; });
}

void jobs_done(CommandEffectsTest& t) { t.run_until_jobs_done(); }

// [SECTION] The table

const Row kRows[] = {
    {command::kSettings, "Settings", two_catalogs, [](auto& t) { return t.app->settings_window() != nullptr; }},
    {command::kSettingsSave, "SettingsSave", settings_open,
     [](auto& t) { return t.app->settings_window() == nullptr && t.exists(t.dir / "Vellumhoard.stg"); }},
    {command::kSettingsCancel, "SettingsCancel", settings_open,
     [](auto& t) { return t.app->settings_window() == nullptr && !t.exists(t.dir / "Vellumhoard.stg"); }},
    {command::kSettingsAppearance, "SettingsAppearance", settings_open_with_appearance_file,
     [](auto& t) { return t.app->appearance().name() == "Blue.qap"; }},
    {command::kFindEveryCatalog, "FindEveryCatalog", find_hidden,
     [](auto& t) { return t.find().window()->shown() && !t.find().catalog().has_value(); }},
    {command::kFindInCatalog, "FindInCatalog", on_disk1_row,
     [](auto& t) { return t.find().catalog() == std::optional<uint16_t>(t.number_of("Disk1")); }},
    {command::kFindHide, "FindHide", find_shown, [](auto& t) { return !t.find().window()->shown(); }},
    {command::kFindRun, "FindRun", find_typed, [](auto& t) { return t.results().results().size() == 2; }},
    {command::kFindMoreOrLess, "FindMoreOrLess", find_shown, [](auto& t) { return t.find().full_panel(); }},
    {command::kCatalogingCancel, "CatalogingCancel", job_running,
     [](auto& t) { return t.job() == nullptr || t.job()->over(); }},
    {command::kChooseDone, "ChooseDone", choose_dialog_open, [](auto& t) { return t.app->choose_dialog() == nullptr; }},
    {command::kAdd, "Add", two_catalogs, [](auto& t) { return t.app->choose_dialog() != nullptr; }},
    {command::kBatchAdd, "BatchAdd", two_catalogs, [](auto& t) { return t.app->batch_add_window() != nullptr; }},
    {command::kBatchAddDone, "BatchAddDone", batch_add_open,
     [](auto& t) { return t.app->batch_add_window() == nullptr; }},
    {command::kBatchAddPoll, "BatchAddPoll", batch_add_open,
     [](auto& t) { return t.app->batch_add_window()->icon() != t.noted; }},
    {command::kRename, "Rename", on_disk1_row,
     [](auto& t) { return t.app->rename_dialog(t.number_of("Disk1")) != nullptr; }},
    {command::kRenameConfirm, "RenameConfirm", rename_open,
     [](auto& t) { return t.has_row("Renamed") && !t.has_row("Disk1"); }},
    {command::kRenameCancel, "RenameCancel", rename_open,
     [](auto& t) { return t.has_row("Disk1") && t.app->rename_dialog(t.number_of("Disk1")) == nullptr; }},
    {command::kDelete, "Delete", on_disk1_row,
     [](auto& t) { return t.app->delete_alert(t.number_of("Disk1")) != nullptr; }},
    {command::kDeleteConfirm, "DeleteConfirm", delete_asked,
     [](auto& t) { return !t.has_row("Disk1") && !t.exists(t.catalog_file("Disk1")); }},
    {command::kDeleteCancel, "DeleteCancel", delete_asked,
     [](auto& t) { return t.has_row("Disk1") && t.app->delete_alert(t.number_of("Disk1")) == nullptr; }},
    {command::kOpenCatalog, "OpenCatalog", on_disk1_row, [](auto& t) { return t.disk1() != nullptr; }},
    {command::kExportCatalog, "ExportCatalog", on_disk1_row,
     [](auto& t) { return t.app->catalog_export_dialog(t.number_of("Disk1")) != nullptr; }},
    {command::kExportCatalogSave, "ExportCatalogSave", export_dialog_open,
     [](auto& t) { return t.app->catalog_export_dialog(t.number_of("Disk1")) == nullptr; }},
    {command::kBrowserOpenEntry, "BrowserOpenEntry", browser_on_folder_row,
     [](auto& t) { return t.disk1()->shown_folder() != 0u; }},
    {command::kBrowserBack, "BrowserBack", browser_in_folder, [](auto& t) { return t.disk1()->shown_folder() == 0u; }},
    {command::kBrowserPath, "BrowserPath", browser_in_folder, [](auto& t) { return t.disk1()->shown_folder() == 0u; }},
    {command::kBrowserClose, "BrowserClose", browser_open, [](auto& t) { return t.disk1() == nullptr; }},
    {command::kBrowserGetInfo, "BrowserGetInfo", browser_on_file_row,
     [](auto& t) { return t.app->item_info_windows().size() == 1; }},
    {command::kBrowserShowReal, "BrowserShowReal", browser_on_file_row,
     [](auto& t) { return t.desktop.opened == std::vector<std::string>{t.dir / "mnt/disk1"}; }, real_item_located},
    {command::kBrowserOpenReal, "BrowserOpenReal", browser_on_file_row,
     [](auto& t) { return t.desktop.opened == std::vector<std::string>{t.dir / "mnt/disk1/notes.txt"}; },
     real_item_located},
    {command::kBrowserTree, "BrowserTree", browser_tree_node,
     [](auto& t) { return t.disk1()->tree()->expanded(static_cast<NodeId>(t.value)); }},
    // The next browser opened takes the saved size (opening one is no
    // question to ask before).
    {command::kBrowserSaveFrame, "BrowserSaveFrame", browser_resized,
     [](auto& t) {
       // This check opens a browser, so it changes the state. That is why the row turns off
       // looks_first and has no settle step. A content size of 700 by 420 shows that the saved
       // size was used.
       t.app->open_browser(t.number_of("Backup"));
       BrowserWindow* b = t.app->browser(t.number_of("Backup"));
       return b && b->window()->content_bounds().width() == 700 && b->window()->content_bounds().height() == 420;
     },
     nullptr, false},
    {command::kResultsChoose, "ResultsChoose", result_selected,
     [](auto& t) { return !t.results().path_line().empty(); }},
    {command::kResultsGetInfo, "ResultsGetInfo", results_shown,
     [](auto& t) { return t.app->item_info_windows().size() == 1; }},
    {command::kResultsShowInCatalog, "ResultsShowInCatalog", results_shown,
     [](auto& t) {
       // Null-checked because the results may be empty; the first result's catalog must have a
       // browser open.
       const ResultEntry* e = t.results().entry_at(0);
       return e && t.app->browser(e->catalog) != nullptr;
     }},
    {command::kResultsShowReal, "ResultsShowReal", results_shown,
     [](auto& t) { return t.desktop.opened.size() == 1; }, real_item_located},
    {command::kResultsOpenReal, "ResultsOpenReal", results_shown,
     [](auto& t) { return t.desktop.opened.size() == 1 && t.desktop.opened[0].find(".jpg") != std::string::npos; },
     real_item_located},
    {command::kExportList, "ExportList", results_shown,
     [](auto& t) { return t.app->results_export_dialog() != nullptr; }},
    {command::kExportListSave, "ExportListSave", results_export_open,
     [](auto& t) { return t.app->results_export_dialog() == nullptr; }},
    {command::kClashCancel, "ClashCancel", clash_asked,
     [](auto& t) { return t.job() == nullptr && t.items_of("Disk1") == 5 && !t.has_row("Disk12"); }, jobs_done},
    {command::kClashRename, "ClashRename", clash_asked,
     [](auto& t) { return t.job() == nullptr && t.items_of("Disk1") == 5 && t.items_of("Disk12") == 8; }, jobs_done},
    {command::kClashReplace, "ClashReplace", clash_asked,
     [](auto& t) { return t.job() == nullptr && t.items_of("Disk1") == 8 && !t.has_row("Disk12"); }, jobs_done},
    {command::kAbout, "About", two_catalogs, [](auto& t) { return t.app->about_box() != nullptr; }},
    {command::kAboutOk, "AboutOk", about_open, [](auto& t) { return t.app->about_box() == nullptr; }},
    {command::kAboutWebsite, "AboutWebsite", about_open,
     [](auto& t) { return t.app->about_box() == nullptr && t.desktop.opened.size() == 1; }},
    {command::kQuit, "Quit", two_catalogs, [](auto& t) { return t.layer->loop().quitting(); }},
    {command::kLoadErrorOk, "LoadErrorOk", load_error_shown,
     [](auto& t) { return t.app->load_error_windows().empty(); }},
    {command::kResultsHide, "ResultsHide", results_shown, [](auto& t) { return !t.results().window()->shown(); }},
};

// Compares the command numbers with the table as sets. A duplicate row is caught when insert
// returns false; a missing or extra row makes the two sets differ.
TEST(CommandEffectsTable, EveryCommandHasARow) {
  std::set<uint32_t> table, rows;
  for (const CommandEntry& e : command_table()) table.insert(e.number);
  for (const Row& r : kRows) EXPECT_TRUE(rows.insert(r.command).second) << "two rows for " << r.command;
  EXPECT_EQ(rows, table);
}

TEST_P(CommandEffectsTest, TheCommandDoesItsWork) {
  const Row& row = GetParam();
  row.prepare(*this);
  // An ASSERT in a step returns only from that step, so the test has to stop here itself rather
  // than send a command from a half-made state.
  if (HasFatalFailure()) return;
  if (row.looks_first) {
    ASSERT_FALSE(row.done(*this)) << "holds before the command";
  }
  Notice n;
  n.command = row.command;
  n.kind = kind;
  n.value = value;
  // handle_command returns whether the command was routed; unrouted numbers are tested in
  // application_test.
  ASSERT_TRUE(app->handle_command(from, n));
  // The settle step can assert as well, so fatal failures are checked again before done is asked.
  if (row.settle) row.settle(*this);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(row.done(*this));
}

// Gives each instance the row's name instead of its index. The names have no spaces, as googletest
// requires.
std::string row_name(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

// [SECTION] The table's handlers and the menus made from it

TEST(CommandTable, EveryEntryHasAHandler) {
  for (const CommandEntry& e : command_table()) EXPECT_NE(e.handler, nullptr) << e.number;
}

using CommandMenusTest = test::FindFixture;

// Every item of the windows' menus, opened on a row, is a command of the
// table titled as its entry says and can be chosen; every command the table
// titles is in one of them.
TEST_F(CommandMenusTest, MenusShowTheTablesTitles) {
  put_two_catalogs();
  start();
  uint16_t disk1 = app->rows().find_by_name("Disk1", 0)->number;
  app->open_browser(disk1);
  ASSERT_NE(app->browser(disk1), nullptr);
  type_name("beach");
  run_find();
  ASSERT_FALSE(results().results().empty());
  // Three window menus, built statically, and three list menus opened on row 0 of the catalogs,
  // browser and results lists. Row 0 of each list exists, because the state has two catalogs, an
  // open Disk1 browser and non-empty results.
  PopupMenu menus[6];
  CatalogsWindow::fill_window_menu(menus[0]);
  catalogs().fill_list_menu(0, menus[1]);
  BrowserWindow::fill_window_menu(menus[2]);
  app->browser(disk1)->fill_list_menu(0, menus[3]);
  ResultsWindow::fill_window_menu(menus[4]);
  results().fill_list_menu(0, menus[5]);
  std::set<uint32_t> shown;
  for (const PopupMenu& menu : menus)
    for (const MenuItem& i : menu.items()) {
      if (i.separator) continue;
      // Each menu item must be a table command with a title equal to its entry's title, and it
      // must be enabled on row 0.
      const CommandEntry* e = find_command(i.command);
      ASSERT_NE(e, nullptr) << i.command;
      ASSERT_NE(e->title, nullptr) << i.command << " is in a menu without a title";
      EXPECT_EQ(i.title, e->title) << i.command;
      EXPECT_FALSE(i.flags & kMenuItemDisabled) << i.title;
      shown.insert(i.command);
    }
  // The reverse check: every titled command must appear in one of the six menus. Commands without
  // a title are sent only by buttons or keys.
  for (const CommandEntry& e : command_table()) {
    if (!e.title) continue;
    EXPECT_TRUE(shown.count(e.number)) << e.number << " is titled but in no menu";
  }
}

// A row command whose row is gone is routed and does nothing, and its menu
// item cannot be chosen.
TEST_F(CommandMenusTest, ARowCommandOnNoRowDoesNothing) {
  put_two_catalogs();
  start();
  // Two catalogs give rows 0 and 1, so value 2 names no row. Each command is still routed (it
  // returns true), and its menu item comes out disabled.
  for (uint32_t c : {command::kRename, command::kDelete, command::kOpenCatalog, command::kExportCatalog}) {
    EXPECT_TRUE(command(c, catalogs().window(), 2)) << c;
    EXPECT_TRUE(command_menu_item(*app, c, catalogs().window(), 2).flags & kMenuItemDisabled) << c;
  }
  // None of the four commands opened anything for any row.
  for (const auto& r : app->rows().rows()) {
    EXPECT_EQ(app->rename_dialog(r->number), nullptr);
    EXPECT_EQ(app->delete_alert(r->number), nullptr);
    EXPECT_EQ(app->browser(r->number), nullptr);
    EXPECT_EQ(app->catalog_export_dialog(r->number), nullptr);
  }
}

// Makes one TheCommandDoesItsWork test for each element of kRows, named by row_name.
INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandEffectsTest, ::testing::ValuesIn(kRows), row_name);

}  // namespace
}  // namespace vh
