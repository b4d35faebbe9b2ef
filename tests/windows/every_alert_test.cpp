// Every alert the program shows, brought up the way a user brings it up and
// answered every way it can be answered: by each of its buttons (a click),
// by Return and by Escape, each from a fresh start. The alert goes away,
// the answer does what its button says, and the program goes on answering
// commands afterwards. The catalog-load error window, which tells the same
// way, is answered the same ways.
#include <gtest/gtest.h>

#include <optional>

#include "windows/command_numbers.h"
#include "engine/export_text.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "services/appearance.h"
#include "services/big_endian.h"
#include "services/folder_lock.h"
#include "services/theme_colours.h"
#include "services/volumes.h"
#include "windows/browser_window.h"
#include "windows/find_fixture.h"
#include "windows/settings_window.h"

namespace vh {
namespace {

enum class Answer { kButton1, kButton2, kButton3, kReturn, kEscape };

const char* answer_name(Answer a) {
  switch (a) {
    case Answer::kButton1: return "Button1";
    case Answer::kButton2: return "Button2";
    case Answer::kButton3: return "Button3";
    case Answer::kReturn: return "Return";
    case Answer::kEscape: return "Escape";
  }
  return "?";
}

struct EveryAlertTest;
using Step = void (*)(EveryAlertTest&);

// One way of answering one alert.
struct Row {
  const char* alert;  // which alert, for the test's name
  Step bring;         // brings the program to show it (sets `asked`)
  Answer answer;
  Step check;         // what the answer did (null: nothing beyond closing)
  bool quits = false; // the answer ends the program
  bool stays = false; // the answer is not one this alert takes: it stays open
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.alert << "/" << answer_name(r.answer); }

// What is being answered: its window, its buttons (content coordinates) and
// whether it is still up.
struct Asked {
  Window* window = nullptr;
  std::vector<Rect> buttons;
  std::function<bool()> showing;
};

struct EveryAlertTest : test::FindFixture, ::testing::WithParamInterface<Row> {
  Asked asked;
  FakeVolumeSource volumes;
  std::optional<FolderLock> other_program;

  void SetUp() override {
    FindFixture::SetUp();
    set_volume_source(&volumes);
    apply_appearance({});
  }
  void TearDown() override {
    other_program.reset();
    FindFixture::TearDown();
    set_volume_source(nullptr);
    apply_appearance({});
  }

  // The alert titled `title` (or, without a title, the one saying
  // `message`) is the one to answer.
  void ask(const std::string& title, const std::string& message = {}) {
    auto find = [this, title, message]() -> Alert* {
      for (const auto& a : open_alerts())
        if (a->request.title == title && (message.empty() || a->request.message == message)) return a.get();
      return nullptr;
    };
    Alert* a = find();
    ASSERT_NE(a, nullptr) << "no alert \"" << title << "\" " << message;
    asked.window = a->window;
    asked.buttons.assign(a->layout.button, a->layout.button + a->layout.buttons);
    asked.showing = [find] { return find() != nullptr; };
  }

  void answer(Answer how) {
    Window* w = asked.window;
    ASSERT_TRUE(w->shown());
    layer->activate(w);
    switch (how) {
      case Answer::kButton1:
      case Answer::kButton2:
      case Answer::kButton3: {
        size_t n = static_cast<size_t>(how) - static_cast<size_t>(Answer::kButton1);
        ASSERT_LT(n, asked.buttons.size()) << "no such button";
        Rect b = asked.buttons[n];
        Rect content = w->content_bounds();
        int32_t x = content.left + (b.left + b.right) / 2 - w->native.frame.left;
        int32_t y = content.top + (b.top + b.bottom) / 2 - w->native.frame.top;
        platform->press(w->native.handle, x, y);
        platform->release(w->native.handle, x, y);
        break;
      }
      case Answer::kReturn: platform->key(w->native.handle, code_of(Key::kReturn)); break;
      case Answer::kEscape: platform->key(w->native.handle, code_of(Key::kEscape)); break;
    }
  }

  // [SECTION] Helpers of the scenes

  uint16_t number_of(const std::string& name) { return app->rows().find_by_name(name, 0)->number; }
  uint32_t index_of(const std::string& name) { return static_cast<uint32_t>(catalogs().index_of(number_of(name))); }
  uint32_t items_of(const std::string& name) {
    CatalogRow* row = app->rows().find_by_name(name, 0);
    return row ? row->item_count : 0;
  }
  void mount(const std::string& label, const std::string& folder) {
    mount_fake(volumes, label, folder);
  }
  // "Open Real File" on notes.txt in the browser of the catalog "Disk".
  void open_real_notes() {
    put_catalog("Disk", "Disk/\n  Photos/\n    a.jpg\n  notes.txt\n");
    start();
    command(command::kOpenCatalog, nullptr, index_of("Disk"));
    BrowserWindow* b = app->browser(number_of("Disk"));
    ASSERT_NE(b, nullptr);
    for (size_t r = 0; r < b->entries().visible_count(); ++r)
      if (b->entries().visible(r)->name == "notes.txt")
        command(command::kBrowserOpenReal, b->window(), static_cast<uint32_t>(r));
    run_until([&] { return app->real_items_being_located() == 0; });
  }
  static std::vector<uint8_t> appearance_file() {
    std::vector<uint8_t> d(136 + 816, 0);
    std::memcpy(d.data(), "%QAP", 4);
    write_be16(d.data() + 4, 1);
    write_be32(d.data() + 60, 136);
    write_be32(d.data() + 64, 816);
    for (unsigned n = 0; n < theme::kCount; ++n) write_be32(d.data() + 136 + 4 * n, 0x0000FF);
    return d;
  }
  void put_appearance(const std::string& name, const std::vector<uint8_t>& data) {
    dir.write("Appearances/" + name, std::string(data.begin(), data.end()));
  }
  // Picks the first appearance file in the Settings window.
  void choose_appearance_file() {
    command(command::kSettings);
    ASSERT_NE(app->settings_window(), nullptr);
    command(command::kSettingsAppearance, app->settings_window()->window(), 2);
  }
  std::string exported_target() { return dir / "out/kept.txt"; }
};

// [SECTION] The scenes: each brings the program to show one alert

void unusable_settings(EveryAlertTest& t) {
  t.put_catalog("Photos", "Photos/\n  a.jpg | size=2000\n");
  t.dir.write("Vellumhoard.stg", std::string(200, 'x'));
  t.start();
  t.ask("Settings");
}

void unsaved_settings(EveryAlertTest& t) {
  t.start();
  t.dir.mkdir("Vellumhoard.stg");  // a folder where the file should go
  t.command(command::kQuit);
  ASSERT_FALSE(t.layer->loop().quitting());
  t.ask("Settings");
}

// A job waits for the answer to "Replace?"; quitting asks first.
void quit_question(EveryAlertTest& t) {
  t.put_catalog("Music", "Music/\n  a | size=1\n");
  t.start();
  t.drop({t.make_source("Music")});
  ASSERT_NE(t.alert_titled("Replace?"), nullptr);
  t.command(command::kQuit);
  ASSERT_FALSE(t.layer->loop().quitting());
  t.ask("Quit");
}

// Another program holds the catalogs folder while a delete is confirmed.
void folder_wait(EveryAlertTest& t) {
  t.put_catalog("Photos", "Photos/\n  a.jpg | size=2000\n");
  t.start();
  t.other_program.emplace(t.catalogs_path());
  t.command(command::kDelete, t.catalogs().window(), t.index_of("Photos"));
  Alert* confirm = t.app->delete_alert(t.number_of("Photos"));
  ASSERT_NE(confirm, nullptr);
  t.command(command::kDeleteConfirm, confirm->window);
  ASSERT_EQ(t.app->folder_waits(), 1u);
  t.ask("Catalogs Folder");
}

void nothing_found(EveryAlertTest& t) {
  t.put_two_catalogs();
  t.start();
  t.type_name("zebra");
  t.run_find();
  t.ask("Find", "No items found.");
}

void delete_question(EveryAlertTest& t) {
  t.put_catalog("Photos", "Photos/\n  a.jpg | size=2000\n");
  t.start();
  t.command(command::kDelete, t.catalogs().window(), t.index_of("Photos"));
  t.ask("Delete Catalog");
}

// A folder dropped under the name of a catalog there is already.
void name_clash(EveryAlertTest& t) {
  t.put_catalog("Music", "Music/\n  a | size=1\n");
  t.start();
  t.drop({t.make_source("Music")});  // five items
  t.ask("Replace?");
}

void skipped_folders(EveryAlertTest& t) {
  t.start();
  std::string deep = "src/Deep";
  for (int level = 0; level < 33; ++level) deep += "/d";
  t.dir.mkdir(deep);
  t.drop({t.dir / "src/Deep"});
  t.run_until_jobs_done();
  t.ask("Cataloging");
}

void missing_disk(EveryAlertTest& t) {
  t.mount("Disk 2", "mnt/disk");
  t.open_real_notes();
  t.ask("Vellumhoard", "Cannot find a volume/disk named \x93" "Disk\x94.");
}

void no_desktop_opener(EveryAlertTest& t) {
  t.mount("Disk", "mnt/disk");
  t.desktop.present = false;
  t.open_real_notes();
  t.ask("Vellumhoard");
}

// Exporting a catalog over a file that is there asks "Replace".
void export_over_a_file(EveryAlertTest& t) {
  t.put_two_catalogs();
  t.start();
  t.dir.mkdir("out");
  t.dir.write("out/kept.txt", "what was there");
  t.command(command::kExportCatalog, t.catalogs().window(), t.index_of("Disk1"));
  FileDialog* dialog = t.app->catalog_export_dialog(t.number_of("Disk1"));
  t.save_as(dialog, t.exported_target());
  ASSERT_NE(dialog->replace_alert(), nullptr);
  t.ask("Replace");
}

void foreign_appearance(EveryAlertTest& t) {
  std::vector<uint8_t> file = EveryAlertTest::appearance_file();
  std::memcpy(file.data() + 8, "MACX", 4);
  t.put_appearance("Other.qap", file);
  t.start();
  t.choose_appearance_file();
  t.ask("", "This appearance file cannot be used on your current operating system.");
}

// The appearance file in use is damaged before the next run.
void damaged_appearance(EveryAlertTest& t) {
  t.put_appearance("Blue.qap", EveryAlertTest::appearance_file());
  t.start();
  t.choose_appearance_file();
  ASSERT_EQ(t.app->appearance().name(), "Blue.qap");
  t.command(command::kSettingsSave);
  std::vector<uint8_t> damaged = EveryAlertTest::appearance_file();
  write_be16(damaged.data() + 4, 2);  // another version
  t.put_appearance("Blue.qap", damaged);
  apply_appearance({});
  t.restart();
  t.ask("Error");
}

// Without a reporter of its own (as the program runs), an error is told in
// the error alert: here, a plain file dropped to be catalogued.
void error_alert(EveryAlertTest& t) {
  SetErrorReporter(nullptr, nullptr);
  t.start();
  t.dir.write("plain.txt", "x");
  t.drop({t.dir / "plain.txt"});
  t.ask("Error");
}

void load_error_window(EveryAlertTest& t) {
  t.put_catalog("Photos", "Photos/\n  a.jpg | size=2000\n");
  t.dir.write("Catalogs/Broken", "%ViZ this is not a catalog");
  t.start();
  ASSERT_EQ(t.app->load_error_windows().size(), 1u);
  Window* w = t.app->load_error_windows()[0];
  t.asked.window = w;
  for (const auto& child : static_cast<Container*>(w->root())->children())
    if (dynamic_cast<PushButton*>(child.get())) t.asked.buttons.push_back(child->bounds);
  t.asked.showing = [&t] { return !t.app->load_error_windows().empty(); };
}

// [SECTION] What the answers did

void quitting(EveryAlertTest& t) { EXPECT_TRUE(t.layer->loop().quitting()); }

void quit_with_settings_saved(EveryAlertTest& t) {
  EXPECT_TRUE(t.layer->loop().quitting());
  EXPECT_TRUE(t.exists(t.dir / "Vellumhoard.stg"));
}

void work_goes_on(EveryAlertTest& t) {
  EXPECT_FALSE(t.layer->loop().quitting());
  ASSERT_EQ(t.app->jobs().size(), 1u);
  EXPECT_NE(t.alert_titled("Replace?"), nullptr);  // still waiting for its answer
}

void wait_given_up(EveryAlertTest& t) {
  EXPECT_EQ(t.app->folder_waits(), 0u);
  // Once the folder is free nothing is deleted after all.
  t.other_program.reset();
  t.platform->advance(2000);
  for (int i = 0; i < 50; ++i) t.layer->loop().run_once(false);
  EXPECT_TRUE(t.exists(t.catalog_file("Photos")));
  EXPECT_EQ(t.row_names(), std::vector<std::string>{"Photos"});
}

void deleted(EveryAlertTest& t) {
  EXPECT_TRUE(t.row_names().empty());
  EXPECT_FALSE(t.exists(t.catalog_file("Photos")));
}

void kept(EveryAlertTest& t) {
  EXPECT_EQ(t.row_names(), std::vector<std::string>{"Photos"});
  EXPECT_TRUE(t.exists(t.catalog_file("Photos")));
}

void clash_cancelled(EveryAlertTest& t) {
  t.run_until_jobs_done();
  EXPECT_EQ(t.row_names(), std::vector<std::string>{"Music"});
  EXPECT_EQ(t.items_of("Music"), 1u);
  EXPECT_EQ(test::entries_in(t.catalogs_path()), 1u);
}

void clash_renamed(EveryAlertTest& t) {
  t.run_until_jobs_done();
  EXPECT_EQ(t.row_names(), (std::vector<std::string>{"Music", "Music2"}));
  EXPECT_EQ(t.items_of("Music"), 1u);
  EXPECT_EQ(t.items_of("Music2"), 5u);
}

void clash_replaced(EveryAlertTest& t) {
  t.run_until_jobs_done();
  EXPECT_EQ(t.row_names(), std::vector<std::string>{"Music"});
  EXPECT_EQ(t.items_of("Music"), 5u);
}

void nothing_opened(EveryAlertTest& t) { EXPECT_TRUE(t.desktop.opened.empty()); }

void export_replaced(EveryAlertTest& t) {
  t.run_until([&] { return !t.app->exports().empty() || t.read_file(t.exported_target()) != "what was there"; });
  t.run_until_exported();
  CatalogRow* row = t.app->rows().find_by_name("Disk1", 0);
  EXPECT_EQ(t.read_file(t.exported_target()), export_catalog_text(row->catalog.get(), row->name, row->name_encoding));
}

void export_not_replaced(EveryAlertTest& t) {
  for (int i = 0; i < 50; ++i) t.layer->loop().run_once(false);
  EXPECT_TRUE(t.app->exports().empty());
  EXPECT_EQ(t.read_file(t.exported_target()), "what was there");
}

void default_appearance(EveryAlertTest& t) { EXPECT_EQ(t.app->appearance().name(), ""); }

void nothing_catalogued(EveryAlertTest& t) {
  EXPECT_TRUE(t.app->jobs().empty());
  EXPECT_TRUE(t.row_names().empty());
}

void catalogs_still_listed(EveryAlertTest& t) { EXPECT_EQ(t.row_names(), std::vector<std::string>{"Photos"}); }

void deep_catalog_stored(EveryAlertTest& t) { EXPECT_EQ(t.row_names(), std::vector<std::string>{"Deep"}); }

// [SECTION] The table

using A = Answer;
const Row kRows[] = {
    {"UnusableSettings", unusable_settings, A::kButton1, catalogs_still_listed},
    {"UnusableSettings", unusable_settings, A::kReturn, catalogs_still_listed},
    {"UnusableSettings", unusable_settings, A::kEscape, catalogs_still_listed},
    {"UnsavedSettings", unsaved_settings, A::kButton1, quitting, true},
    {"UnsavedSettings", unsaved_settings, A::kReturn, quitting, true},
    {"UnsavedSettings", unsaved_settings, A::kEscape, quitting, true},
    {"QuitQuestion", quit_question, A::kButton1, quit_with_settings_saved, true},
    {"QuitQuestion", quit_question, A::kButton2, work_goes_on},
    {"QuitQuestion", quit_question, A::kReturn, quit_with_settings_saved, true},
    {"QuitQuestion", quit_question, A::kEscape, work_goes_on},
    {"CatalogsFolderWait", folder_wait, A::kButton1, wait_given_up},
    {"CatalogsFolderWait", folder_wait, A::kReturn, wait_given_up},
    {"CatalogsFolderWait", folder_wait, A::kEscape, wait_given_up},
    {"NoItemsFound", nothing_found, A::kButton1, nullptr},
    {"NoItemsFound", nothing_found, A::kReturn, nullptr},
    {"NoItemsFound", nothing_found, A::kEscape, nullptr},
    {"DeleteCatalog", delete_question, A::kButton1, deleted},
    {"DeleteCatalog", delete_question, A::kButton2, kept},
    {"DeleteCatalog", delete_question, A::kReturn, deleted},
    {"DeleteCatalog", delete_question, A::kEscape, kept},
    {"NameClash", name_clash, A::kButton1, clash_cancelled},
    {"NameClash", name_clash, A::kButton2, clash_renamed},
    {"NameClash", name_clash, A::kButton3, clash_replaced},
    {"NameClash", name_clash, A::kReturn, clash_cancelled},
    {"NameClash", name_clash, A::kEscape, clash_cancelled},
    {"SkippedFolders", skipped_folders, A::kButton1, deep_catalog_stored},
    {"SkippedFolders", skipped_folders, A::kReturn, deep_catalog_stored},
    {"SkippedFolders", skipped_folders, A::kEscape, deep_catalog_stored},
    {"MissingDisk", missing_disk, A::kButton1, nothing_opened},
    {"MissingDisk", missing_disk, A::kReturn, nothing_opened},
    {"MissingDisk", missing_disk, A::kEscape, nothing_opened},
    {"NoDesktopOpener", no_desktop_opener, A::kButton1, nothing_opened},
    {"NoDesktopOpener", no_desktop_opener, A::kReturn, nothing_opened},
    {"NoDesktopOpener", no_desktop_opener, A::kEscape, nothing_opened},
    {"ExportReplace", export_over_a_file, A::kButton1, export_replaced},
    {"ExportReplace", export_over_a_file, A::kButton2, export_not_replaced},
    // Return never chooses "Replace" here: the question stays for a
    // deliberate answer.
    {"ExportReplace", export_over_a_file, A::kReturn, export_not_replaced, false, true},
    {"ExportReplace", export_over_a_file, A::kEscape, export_not_replaced},
    {"ForeignAppearance", foreign_appearance, A::kButton1, default_appearance},
    {"ForeignAppearance", foreign_appearance, A::kReturn, default_appearance},
    {"ForeignAppearance", foreign_appearance, A::kEscape, default_appearance},
    {"DamagedAppearance", damaged_appearance, A::kButton1, default_appearance},
    {"DamagedAppearance", damaged_appearance, A::kReturn, default_appearance},
    {"DamagedAppearance", damaged_appearance, A::kEscape, default_appearance},
    {"ErrorAlert", error_alert, A::kButton1, nothing_catalogued},
    {"ErrorAlert", error_alert, A::kReturn, nothing_catalogued},
    {"ErrorAlert", error_alert, A::kEscape, nothing_catalogued},
    {"LoadErrorWindow", load_error_window, A::kButton1, catalogs_still_listed},
    {"LoadErrorWindow", load_error_window, A::kReturn, catalogs_still_listed},
    {"LoadErrorWindow", load_error_window, A::kEscape, catalogs_still_listed},
};

TEST_P(EveryAlertTest, TheAnswerClosesItDoesWhatItSaysAndTheProgramGoesOn) {
  const Row& row = GetParam();
  row.bring(*this);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(asked.showing());
  answer(row.answer);
  if (HasFatalFailure()) return;
  if (row.stays) {
    for (int i = 0; i < 50; ++i) layer->loop().run_once(false);
    EXPECT_TRUE(asked.showing()) << "this answer is not one the alert takes";
  } else {
    // Some alerts go on a later turn of the loop.
    run_until([&] { return !asked.showing(); });
  }
  if (row.check) row.check(*this);
  if (row.quits) return;
  if (row.stays) {
    // It is still answered the usual way.
    answer(Answer::kEscape);
    run_until([&] { return !asked.showing(); });
  }
  // The program goes on: another command does its work.
  command(command::kAbout);
  ASSERT_NE(app->about_box(), nullptr);
  command(command::kAboutOk);
  EXPECT_EQ(app->about_box(), nullptr);
}

std::string row_name(const ::testing::TestParamInfo<Row>& info) {
  return std::string(info.param.alert) + "_" + answer_name(info.param.answer);
}

INSTANTIATE_TEST_SUITE_P(EveryAlert, EveryAlertTest, ::testing::ValuesIn(kRows), row_name);

}  // namespace
}  // namespace vh
