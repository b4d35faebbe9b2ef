// The application as a whole on the headless back end: start-up in an
// empty data folder and with catalogs (good and damaged), the command
// table with every number routed, the application-wide shortcuts, quitting
// and the settings file carried from one run to the next.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "app/commands.h"
#include "engine/settings_file.h"
#include "framework/dialogs/file_dialog.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/lists/list_view.h"
#include "windows/app_fixture.h"
#include "windows/load_error_window.h"

namespace vh {
namespace {

using test::AppFixture;

TEST_F(AppFixture, AnEmptyDataFolderGivesAnEmptyCatalogsWindowWithTheFindWindowInFront) {
  start();
  EXPECT_TRUE(exists(catalogs_path()));
  EXPECT_TRUE(catalogs().window()->shown());
  EXPECT_EQ(catalogs().window()->title(), "Vellumhoard");
  EXPECT_EQ(catalogs().list()->rows().row_count(), 0);
  Window* find = app->find_window().window();
  EXPECT_TRUE(find->shown());
  EXPECT_EQ(layer->active_window(), find);
  EXPECT_EQ(find->title(), "Vellumhoard Find");
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(open_alerts().empty());
}

TEST_F(AppFixture, CatalogsLoadBehindTheWindowAndADamagedFileGetsItsOwnErrorWindow) {
  put_catalog("Photos", "Photos/\n  a.jpg | size=2000\n  b.jpg | size=3000\n");
  put_catalog("archive", "archive/\n  x | size=10\n");
  dir.write("Catalogs/Broken", "%ViZ this is not a catalog");
  app = std::make_unique<Application>(*layer, dir.path());
  app->start();
  // The window is up before any catalog has been read.
  EXPECT_TRUE(catalogs().window()->shown());
  EXPECT_EQ(app->rows().size(), 0u);
  run_until([&] { return app->loader()->finished(); });
  EXPECT_EQ(row_names(), (std::vector<std::string>{"archive", "Photos"}));
  EXPECT_EQ(catalogs().list()->rows().row_count(), 2);
  ASSERT_EQ(app->load_error_windows().size(), 1u);
  Window* error = app->load_error_windows()[0];
  EXPECT_EQ(error->title(), "Error");
  // The window names the file.
  bool names_file = false;
  for (const auto& child : static_cast<Container*>(error->root())->children())
    if (auto* label = dynamic_cast<Label*>(child.get()); label && label->text() == "Broken") names_file = true;
  EXPECT_TRUE(names_file);
  // "OK" closes it.
  error->send_command(command::kLoadErrorOk);
  EXPECT_TRUE(app->load_error_windows().empty());
  EXPECT_FALSE(layer->alive(error));
}

// The data folder, or its catalogs folder, may be a link to a folder kept
// elsewhere: the catalogs load through it and new ones are written there.
TEST_F(AppFixture, ALinkedDataFolderOrCatalogsFolderWorksLikeTheFolder) {
  struct Case {
    const char* what;
    std::string data_folder;  // what the program is given
    std::string real_catalogs;  // where the catalog files really are
  };
  dir.mkdir("elsewhere/Catalogs");
  dir.symlink(dir / "elsewhere", "home-link");
  dir.mkdir("home");
  dir.mkdir("shelf");
  dir.symlink(dir / "shelf", "home/Catalogs");
  for (const Case& c : {Case{"data folder", dir / "home-link", dir / "elsewhere/Catalogs"},
                        Case{"catalogs folder", dir / "home", dir / "shelf"}}) {
    SCOPED_TRACE(c.what);
    CatalogPtr made = test::build_catalog("Photos/\n  a.jpg | size=2000\n");
    uint32_t length = 0;
    const uint8_t* image = catalog_image(made.get(), &length);
    RefPtr real(open_by_full_path(c.real_catalogs, 0));
    write_catalog_file(real.get(), "Photos", 0, image, length);
    app = std::make_unique<Application>(*layer, c.data_folder);
    app->start();
    run_until([&] { return app->loader()->finished(); });
    EXPECT_EQ(row_names(), std::vector<std::string>{"Photos"});
    EXPECT_TRUE(reported.empty()) << (reported.empty() ? "" : ErrorText(reported[0]));
    drop({make_source(std::string("New ") + c.what)});
    run_until_jobs_done();
    EXPECT_TRUE(exists(c.real_catalogs + "/New " + c.what));
    EXPECT_EQ(app->rows().size(), 2u);
    close_alerts();
    app.reset();
    reported.clear();
  }
}

TEST_F(AppFixture, ManyDamagedFilesGiveOneWindowListingThemAll) {
  put_catalog("Photos", "Photos/\n  a.jpg | size=2000\n");
  std::vector<std::string> bad;
  for (int i = 0; i < 60; ++i) {
    bad.push_back("Broken " + std::to_string(100 + i));
    dir.write("Catalogs/" + bad.back(), i % 2 ? "%ViZ this is not a catalog" : "");
  }
  start();
  EXPECT_EQ(row_names(), std::vector<std::string>{"Photos"});
  ASSERT_EQ(app->load_error_windows().size(), 1u);
  Window* error = app->load_error_windows()[0];
  EXPECT_EQ(platform->beeps, 1);  // one beep, not sixty
  std::vector<std::string> listed;
  for (const StoredName& name : load_error_files(error)) listed.push_back(name.text);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, bad);
  // Every file is a row of one scrolling list, its reason beside it, the
  // selected one's full text below.
  ListView* list = load_error_list(error);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->rows().row_count(), 60);
  EXPECT_GT(list->scroller().max_y(), 0);  // it scrolls
  bool names_count = false, shows_reason = false;
  for (const auto& child : static_cast<Container*>(error->root())->children())
    if (auto* label = dynamic_cast<Label*>(child.get())) {
      if (label->text().find("60 catalog files") != std::string_view::npos) names_count = true;
      if (label->text().find(": ") != std::string_view::npos &&
          label->text().find(load_error_files(error)[0].text) != std::string_view::npos)
        shows_reason = true;
    }
  EXPECT_TRUE(names_count);
  EXPECT_TRUE(shows_reason);
  // The window fits on the screen and "OK" closes it, as the one-file window.
  Rect frame = error->native.frame;
  EXPECT_GE(frame.left, 0);
  EXPECT_GE(frame.top, 0);
  EXPECT_LE(frame.bottom, 800);
  error->send_command(command::kLoadErrorOk);
  EXPECT_TRUE(app->load_error_windows().empty());
  EXPECT_FALSE(layer->alive(error));
}

TEST_F(AppFixture, EveryCommandOfTheTableIsRoutedAndOthersAreNot) {
  start();
  for (const CommandEntry& e : command_table()) {
    if (e.number == command::kQuit) continue;  // quitting has its own test
    EXPECT_TRUE(command(e.number)) << e.number;
  }
  // "Go To Website" went to the desktop through the launcher, never the real one.
  EXPECT_EQ(desktop.opened.size(), 1u);
  for (uint32_t n : {0u, 99u, 104u, 205u, 1000u, 1038u, 1042u, 5000u}) EXPECT_FALSE(command(n)) << n;
  EXPECT_EQ(find_command(1038), nullptr);
}

TEST_F(AppFixture, CommandsReachTheirWindows) {
  start();
  FindWindow& find = app->find_window();
  command(command::kFindHide);
  EXPECT_FALSE(find.window()->shown());
  command(command::kFindEveryCatalog);
  EXPECT_TRUE(find.window()->shown());
  EXPECT_FALSE(find.catalog().has_value());
  command(command::kFindMoreOrLess);
  EXPECT_TRUE(find.full_panel());
  EXPECT_EQ(find.window()->content_bounds().width(), 530);
  command(command::kFindMoreOrLess);
  EXPECT_EQ(find.window()->content_bounds().height(), 108);
  command(command::kAbout);
  Window* about = app->about_box();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->title(), "About Vellumhoard");
  command(command::kAbout);  // a second one replaces the first
  size_t abouts = 0;
  for (const auto& w : layer->windows()) abouts += w->title() == "About Vellumhoard";
  EXPECT_EQ(abouts, 1u);
  command(command::kAboutOk);
  EXPECT_EQ(app->about_box(), nullptr);
  // "Add..." opens the one choose dialog, and then brings it forward.
  command(command::kAdd);
  FileDialog* chooser = app->choose_dialog();
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(chooser->window()->shown());
  layer->activate(catalogs().window());
  command(command::kAdd);
  EXPECT_EQ(app->choose_dialog(), chooser);
  EXPECT_EQ(layer->active_window(), chooser->window());
}

TEST_F(AppFixture, ShortcutsComeBeforeTheActiveWindowsOwnKeys) {
  start();
  command(command::kFindHide);
  layer->activate(catalogs().window());
  platform->key(catalogs().window()->native.handle, code_of(Key::kF), Modifiers(Mod::kControl).bits());
  EXPECT_TRUE(app->find_window().window()->shown());
  EXPECT_EQ(layer->active_window(), app->find_window().window());
  // Typed into the Find window's name box, Ctrl+F still finds in every catalog.
  app->find_window().show_for_catalog(7, "Some", 0);
  platform->key(app->find_window().window()->native.handle, code_of(Key::kF), Modifiers(Mod::kControl).bits());
  EXPECT_FALSE(app->find_window().catalog().has_value());
  // Ctrl+Q quits, saving the settings.
  platform->key(app->find_window().window()->native.handle, code_of(Key::kQ), Modifiers(Mod::kControl).bits());
  EXPECT_TRUE(app->quitting());
  EXPECT_TRUE(layer->loop().quitting());
  EXPECT_TRUE(exists(dir / "Vellumhoard.stg"));
}

TEST_F(AppFixture, ClosingTheCatalogsWindowQuitsAndSavesEvenWhenNothingChanged) {
  start();
  EXPECT_FALSE(exists(dir / "Vellumhoard.stg"));
  PlatformEvent close;
  close.type = PlatformEvent::kCloseRequest;
  close.window = catalogs().window()->native.handle;
  platform->send(close);
  EXPECT_TRUE(layer->loop().quitting());
  SettingsFile file = read_settings_file(dir.path());
  ASSERT_TRUE(file.settings.has_value());
  EXPECT_EQ(file.settings->list_font, 100);
  EXPECT_EQ(file.settings->tree_width, 0xFFFF);
}

TEST_F(AppFixture, SettingsComeBackAtTheNextStart) {
  put_catalog("Photos", "Photos/\n  a.jpg | size=2000\n");
  start();
  Window* w = catalogs().window();
  w->set_content_bounds({200, 150, 900, 650});
  Rect frame = w->native.frame;
  ColumnHeader* header = catalogs().list()->header();
  header->set_width(kColumnName, 333);
  header->set_sort_column(kColumnSize);
  catalogs().set_small_icons(true);
  Rect find = app->find_window().window()->native.frame;
  command(command::kQuit);
  ASSERT_TRUE(exists(dir / "Vellumhoard.stg"));

  restart();
  EXPECT_EQ(catalogs().window()->native.frame, frame);
  header = catalogs().list()->header();
  EXPECT_EQ(header->column(kColumnName).width, 333);
  EXPECT_EQ(header->sort_column(), kColumnSize);
  EXPECT_EQ(app->rows().sort_column(), kColumnSize);
  EXPECT_TRUE(catalogs().small_icons());
  EXPECT_EQ(catalogs().list()->rows().row_height(), 18);
  EXPECT_EQ(app->find_window().window()->native.frame.left, find.left);
  EXPECT_EQ(app->find_window().window()->native.frame.top, find.top);
}

TEST_F(AppFixture, AFrameSavedOnAMonitorThatIsGoneComesBackOnOneThatExists) {
  start();
  catalogs().window()->set_content_bounds({2000, 100, 2500, 500});
  command(command::kQuit);
  restart({{0, 0, 1024, 768}});
  Rect f = catalogs().window()->native.frame;
  EXPECT_GE(f.left, 0);
  EXPECT_LE(f.right, 1024);
  EXPECT_EQ(f.width(), 500 + 12);  // the size stays when it fits
}

TEST_F(AppFixture, ADamagedSettingsFileIsReportedAndReplacedByDefaults) {
  put_catalog("Photos", "Photos/\n  a.jpg | size=2000\n");
  dir.write("Vellumhoard.stg", std::string(200, 'x'));
  start();
  Alert* a = alert_titled("Settings");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a->request.message.find("default settings"), std::string::npos);
  a->choose(1);  // OK closes it
  EXPECT_EQ(alert_titled("Settings"), nullptr);
  // Nothing else is lost: the catalogs are there, and quitting writes a
  // sound file.
  EXPECT_EQ(row_names(), std::vector<std::string>{"Photos"});
  command(command::kQuit);
  std::string problem;
  SettingsFile file = read_settings_file(dir.path(), &problem);
  EXPECT_TRUE(problem.empty()) << problem;
  EXPECT_TRUE(file.settings.has_value());
}

TEST_F(AppFixture, TheStartClearsCopiesLeftByAnInterruptedSettingsWrite) {
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const std::string part = ".vellumhoard-" + std::to_string(dead) + "-0.part";
  dir.write(part, "half a settings file");
  start();
  EXPECT_FALSE(exists(dir / part));
}

TEST_F(AppFixture, ASettingsFileThatCannotBeWrittenIsReportedBeforeQuitting) {
  start();
  dir.mkdir("Vellumhoard.stg");  // a folder where the file should go
  command(command::kQuit);
  EXPECT_FALSE(layer->loop().quitting());
  Alert* a = alert_titled("Settings");
  ASSERT_NE(a, nullptr);
  a->choose(1);
  EXPECT_TRUE(layer->loop().quitting());
}

}  // namespace
}  // namespace vh
