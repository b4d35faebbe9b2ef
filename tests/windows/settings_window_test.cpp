// The Settings window through the whole application on the headless back
// end: what it shows, "Save" and "Cancel", the appearance applied at once to
// every window, the settings file, and damaged appearance files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "windows/command_numbers.h"
#include "framework/lists/list_view.h"
#include "framework/controls/popup_button.h"
#include "framework/controls/tick_box.h"
#include "services/big_endian.h"
#include "services/theme_colours.h"
#include "windows/app_fixture.h"
#include "windows/results_window.h"
#include "windows/settings_window.h"

namespace vh::test {
namespace {

// Each test starts and ends with the default appearance, because an applied appearance is held
// outside the Application: it survives a restart, as restart_program shows, and would otherwise
// carry into the next test.
struct SettingsWindowTest : AppFixture {
  // Every line the application traces, in order; count searches it.
  std::vector<std::string> lines;

  void SetUp() override {
    AppFixture::SetUp();
    apply_appearance({});
  }
  void TearDown() override {
    AppFixture::TearDown();
    apply_appearance({});
  }
  // The trace hook is set before start so lines written while starting are kept, and the wait lets
  // the loader finish before a test looks at the catalogs.
  void start_traced() {
    app = std::make_unique<Application>(*layer, dir.path());
    app->trace = [this](const std::string& line) { lines.push_back(line); };
    app->start();
    run_until([&] { return app->loader()->finished(); });
  }
  // rfind from position 0 can match only at the start, so this counts lines beginning with prefix,
  // including longer lines that start with it.
  size_t count(const std::string& prefix) const {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  // Sends the Settings command and returns the window it leaves open; a second call brings the
  // same window forward rather than making another.
  SettingsWindow& open() {
    command(command::kSettings);
    EXPECT_NE(app->settings_window(), nullptr);
    return *app->settings_window();
  }
  Window* settings() { return app->settings_window()->window(); }
  // Pointer input at a screen point, for the Settings window.
  void press(Point p) { platform->press(settings()->native.handle, p.x - frame().left, p.y - frame().top); }
  // Screen points become window points by subtracting the frame's left and top: with the frame at
  // 100,80 the screen point 240,123 arrives as 140,43.
  void move(Point p) { platform->move(settings()->native.handle, p.x - frame().left, p.y - frame().top); }
  void release(Point p) { platform->release(settings()->native.handle, p.x - frame().left, p.y - frame().top); }
  const Rect& frame() { return settings()->native.frame; }
  // Integer midpoint of the view's screen rectangle: left 10 and right 31 give 20.
  Point centre(View* v) {
    Rect r = view_rect_on_screen(*v, v->bounds);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Opens a popup by a press and releases over item `index`, as a user does.
  void choose(PopupButton* popup, size_t index) {
    press(centre(popup));
    // ASSERT inside a void helper ends only this helper; the calling test goes on unless it checks
    // for a fatal failure.
    ASSERT_TRUE(popup->menu_open());
    const Rect& f = popup->menu().window()->native.frame;
    // Aims at the middle of item index, taking menu rows as 16 pixels tall below a 4-pixel margin
    // and 30 pixels in from the left: index 2 gives f.top + 44.
    Point item{f.left + 30, f.top + 4 + 16 * static_cast<int32_t>(index) + 8};
    // The pointer moves onto the item before the release, as a drag through the open menu does, so
    // the popup sees that item under the pointer.
    move(item);
    release(item);
  }
  void click(View* v) {
    press(centre(v));
    release(centre(v));
  }
  // Keys go to the Settings window's handle; in the tests below Return saves and Escape cancels.
  void key(Key k) { platform->key(settings()->native.handle, code_of(k)); }
  // A pixel of the Catalogs window's list as last presented: the body of
  // the column it is sorted by (the name), below the rows.
  Colour list_body_pixel() {
    // Windows are drawn again on the next turn of the loop.
    layer->loop().run_once(false);
    // The picture is read at content point 200,300 of the Catalogs window, shifted by its insets
    // into the whole window's picture.
    const Window* w = catalogs().window();
    const DrawContext* picture = platform->window(w->native.handle)->picture.get();
    return picture->pixel(w->native.insets.left + 200, w->native.insets.top + 300);
  }
  // Builds an appearance file: the four-byte tag and version 1 first, header fields at bytes 60
  // and 64 giving the colour table's offset 136 and length 816, then every colour grey except the
  // list body and sorted-column colours, so list_body_pixel reads back body.
  static std::vector<uint8_t> colour_file(Colour body) {
    std::vector<uint8_t> d(136 + 816, 0);
    std::memcpy(d.data(), "%QAP", 4);
    write_be16(d.data() + 4, 1);
    write_be32(d.data() + 60, 136);
    write_be32(d.data() + 64, 816);
    for (unsigned n = 0; n < theme::kCount; ++n) write_be32(d.data() + 136 + 4 * n, 0x808080);
    write_be32(d.data() + 136 + 4 * theme::kListBody, body);
    write_be32(d.data() + 136 + 4 * theme::kListSortColumn, body);
    return d;
  }
  void put_appearance(const std::string& name, const std::vector<uint8_t>& data) {
    dir.write("Appearances/" + name, std::string(data.begin(), data.end()));
  }
  // A new run: a new process starts with the default appearance.
  void restart_program() {
    // The appearance is process-wide, so the default goes back first; otherwise the restarted
    // application would begin with the one left from before.
    apply_appearance({});
    restart();
  }
  std::string settings_path() const { return dir / "Vellumhoard.stg"; }
};

TEST_F(SettingsWindowTest, OpensOnceShowingTheSettingsInUse) {
  start_traced();
  SettingsWindow& s = open();
  EXPECT_EQ(s.window()->title(), "Vellumhoard Settings");
  EXPECT_TRUE(s.window()->shown());
  const auto& fonts = s.font_popup()->menu().items();
  ASSERT_EQ(fonts.size(), 5u);
  const char* titles[] = {"Riderazovu", "Derav-evored", "Zezid Ari", "Voziz Oze", "Zuradove"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(fonts[i].title, titles[i]);
    EXPECT_EQ(fonts[i].value, 100 + i);
  }
  // Item 0, font 100, is checked because that is the list font in use when no settings file
  // exists.
  EXPECT_EQ(s.font_popup()->checked_item(), 0);
  EXPECT_FALSE(s.small_icons_ticked());
  // No "Appearances" folder: the sixteen built-in themes, the default checked.
  ASSERT_EQ(s.appearance_popup()->menu().items().size(), 16u);
  EXPECT_EQ(s.appearance_popup()->checked_item(), 0);
  // "Settings" again brings the same window forward.
  Window* first = s.window();
  command(command::kSettings);
  EXPECT_EQ(app->settings_window()->window(), first);
  // Two lines, because each Settings command traces "settings open" even when it only brings the
  // window forward.
  EXPECT_EQ(count("settings open"), 2u);
}

TEST_F(SettingsWindowTest, SaveAppliesFontAndSmallIconsToTheListsAndKeepsThemInTheFile) {
  start_traced();
  SettingsWindow& s = open();
  choose(s.font_popup(), 2);
  click(s.small_icons_box());
  EXPECT_EQ(catalogs().list_font(), 100) << "the font changed before Save";
  // Return saves and closes the window; only then do the lists take font 102 and small icons, and
  // the file is written.
  key(Key::kReturn);
  EXPECT_EQ(app->settings_window(), nullptr);
  EXPECT_EQ(catalogs().list_font(), 102);
  EXPECT_TRUE(catalogs().small_icons());
  EXPECT_EQ(catalogs().list()->rows().row_height(), 18);
  std::string problem;
  SettingsFile file = read_settings_file(dir.path(), &problem);
  ASSERT_TRUE(file.settings) << problem;
  EXPECT_EQ(file.settings->list_font, 102);
  EXPECT_TRUE(file.settings->small_icons);
  // After the restart these values can come only from the settings file.
  restart_program();
  EXPECT_EQ(catalogs().list_font(), 102);
  EXPECT_EQ(catalogs().list()->rows().row_height(), 18);
  SettingsWindow& again = open();
  EXPECT_EQ(again.font_popup()->checked_item(), 2);
  EXPECT_TRUE(again.small_icons_ticked());
}

TEST_F(SettingsWindowTest, SaveReachesTheListsOfOpenBrowsersAndTheResults) {
  put_catalog("Photos", "Photos/\n  a.jpg | size=2000\n");
  start_traced();
  // The first catalog row's number opens its browser, so Save has to reach a window opened after
  // start, not only the Catalogs window.
  uint16_t number = app->rows().rows().front()->number;
  app->open_browser(number);
  ASSERT_NE(app->browser(number), nullptr);
  SettingsWindow& s = open();
  choose(s.font_popup(), 3);
  click(s.small_icons_box());
  key(Key::kReturn);
  EXPECT_EQ(app->browser(number)->list_font(), 103);
  EXPECT_TRUE(app->browser(number)->small_icons());
  // And the search results.
  EXPECT_EQ(app->results_window().list_font(), 103);
  EXPECT_TRUE(app->results_window().small_icons());
}

TEST_F(SettingsWindowTest, CancelEscapeAndTheCloseBoxLeaveFontAndSmallIcons) {
  start_traced();
  // Way 0 clicks Cancel, way 1 presses Escape, way 2 sends a close request; the window is opened
  // again on each pass because each way closes it.
  for (int way = 0; way < 3; ++way) {
    SettingsWindow& s = open();
    choose(s.font_popup(), 4);
    click(s.small_icons_box());
    if (way == 0) {
      // "Cancel" at 200,113 - 280,133.
      Point p = settings()->content_to_screen({240, 123});
      press(p);
      release(p);
    } else if (way == 1) {
      key(Key::kEscape);
    } else {
      PlatformEvent e;
      e.type = PlatformEvent::kCloseRequest;
      e.window = settings()->native.handle;
      platform->send(e);
    }
    EXPECT_EQ(app->settings_window(), nullptr) << "way " << way;
    EXPECT_EQ(catalogs().list_font(), 100);
    EXPECT_FALSE(catalogs().small_icons());
  }
  // None of the three ways wrote anything to disk.
  EXPECT_FALSE(exists(settings_path())) << "Cancel wrote the settings file";
}

TEST_F(SettingsWindowTest, AFontThatIsNoneOfTheChoicesChecksNoneAndSaveKeepsIt) {
  SettingsValues stored;
  // Font 2 is none of the popup's values 100 to 104, so no item is checked (-1); Save then leaves
  // that font in place while still applying the tick box.
  stored.list_font = 2;
  write_settings_file(dir.path(), stored, AppearanceBlock{});
  start_traced();
  ASSERT_EQ(catalogs().list_font(), 2);
  SettingsWindow& s = open();
  EXPECT_EQ(s.font_popup()->checked_item(), -1);
  click(s.small_icons_box());
  key(Key::kReturn);
  EXPECT_EQ(catalogs().list_font(), 2);
  EXPECT_TRUE(catalogs().small_icons());
}

TEST_F(SettingsWindowTest, SaveWithoutChangesWritesTheFileButLaysNothingOut) {
  start_traced();
  open();
  key(Key::kReturn);
  EXPECT_TRUE(exists(settings_path()));
  EXPECT_EQ(count("settings saved"), 1u);
  // The file is written once, but with nothing changed the test expects no "list settings" line.
  EXPECT_EQ(count("list settings"), 0u);
}

TEST_F(SettingsWindowTest, ASaveThatCannotBeWrittenIsReportedAndTheListsKeepTheNewSettings) {
  start_traced();
  dir.mkdir("Vellumhoard.stg");  // a folder where the file should go
  SettingsWindow& s = open();
  choose(s.font_popup(), 1);
  key(Key::kReturn);
  // The failed write is reported once; the window still closes, the lists keep font 101, and no
  // "settings saved" line is traced.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(app->settings_window(), nullptr);
  EXPECT_EQ(catalogs().list_font(), 101);
  EXPECT_EQ(count("settings saved"), 0u);
}

TEST_F(SettingsWindowTest, AnAppearanceRepaintsEveryWindowAtOnceAndCancelKeepsIt) {
  start_traced();
  Colour before = list_body_pixel();
  // The sampled pixel lies in the name column, which the list is sorted by, so it shows the
  // sorted-column colour.
  EXPECT_EQ(before, theme_colour(theme::kListSortColumn));
  SettingsWindow& s = open();
  // A chosen appearance applies at once, before any Save, and the Catalogs window shows it after
  // the next loop turn.
  choose(s.appearance_popup(), 2);
  EXPECT_EQ(app->appearance().name(), "Amber CRT");
  std::vector<uint8_t> amber = expand_theme(2);
  // Read with the same layout colour_file writes: the table at byte 136, four big-endian bytes per
  // colour.
  Colour amber_body = read_be32(amber.data() + 136 + 4 * theme::kListSortColumn);
  ASSERT_NE(amber_body, before);
  EXPECT_EQ(list_body_pixel(), amber_body) << "the Catalogs window was not repainted";
  // "Cancel" keeps the appearance; the next Save stores it.
  key(Key::kEscape);
  EXPECT_EQ(app->appearance().theme(), 2);
  // Escape keeps theme 2 but writes nothing; reopening shows it checked, and Return then stores it
  // so the restart brings it back.
  EXPECT_FALSE(exists(settings_path()));
  EXPECT_EQ(open().appearance_popup()->checked_item(), 2);
  key(Key::kReturn);
  restart_program();
  EXPECT_EQ(app->appearance().theme(), 2);
  EXPECT_EQ(list_body_pixel(), amber_body);
}

TEST_F(SettingsWindowTest, AppearanceFilesComeFromTheDataFolderAndADamagedOneChangesNothing) {
  put_appearance("Blue.qap", colour_file(0x0000FF));
  std::vector<uint8_t> damaged = colour_file(0xFF0000);
  write_be32(damaged.data() + 64, 815);  // a colour table one byte short
  put_appearance("Damaged.qap", damaged);
  start_traced();
  SettingsWindow& s = open();
  const auto& items = s.appearance_popup()->menu().items();
  // With an Appearances folder the popup holds four items: the first theme, a separator, then the
  // two files by name.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].title, "Evil Chiaroscuro");
  EXPECT_TRUE(items[1].separator);
  EXPECT_EQ(items[2].title, "Blue.qap");
  EXPECT_EQ(items[3].title, "Damaged.qap");
  choose(s.appearance_popup(), 2);
  EXPECT_EQ(list_body_pixel(), 0x0000FFu);
  // The damaged file: the error is reported, Blue stays installed and shown.
  reported.clear();
  choose(s.appearance_popup(), 3);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].code, 65546u);
  EXPECT_EQ(reported[0].subject, "Damaged.qap");  // the report names the file
  EXPECT_EQ(app->appearance().name(), "Blue.qap");
  // The failed choice leaves Blue in use and checked, and the Settings window stays open.
  EXPECT_EQ(s.appearance_popup()->checked_item(), 2);
  EXPECT_EQ(list_body_pixel(), 0x0000FFu);
  EXPECT_NE(app->settings_window(), nullptr);
}

TEST_F(SettingsWindowTest, AnAppearanceFileDamagedSinceTheLastRunGivesTheAlertAndTheDefaultOnly) {
  put_appearance("Blue.qap", colour_file(0x0000FF));
  start_traced();
  Colour default_body = list_body_pixel();
  SettingsWindow& s = open();
  choose(s.appearance_popup(), 2);
  choose(s.font_popup(), 3);
  key(Key::kReturn);
  // The file is damaged before the next run.
  std::vector<uint8_t> damaged = colour_file(0x0000FF);
  // colour_file put 1 in this field; with 2 the file fails to load on the next run, while font
  // 103, saved with it, still applies.
  write_be16(damaged.data() + 4, 2);  // another version
  put_appearance("Blue.qap", damaged);
  restart_program();
  // On start the damaged file raises an "Error" alert whose message begins with the fixed lead-in
  // and gives the version reason.
  Alert* alert = alert_titled("Error");
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->request.message.rfind("An error occurred while loading the Appearance file:\r\r", 0), 0u)
      << alert->request.message;
  EXPECT_NE(alert->request.message.find("Data version is not compatible."), std::string::npos);
  // In front of the Catalogs and Find windows, not hidden behind them.
  EXPECT_EQ(layer->active_window(), alert->window);
  // The list falls back to the default look sampled before Blue was chosen.
  EXPECT_EQ(list_body_pixel(), default_body);
  // Nothing else changed: the font saved with it is in use.
  EXPECT_EQ(catalogs().list_font(), 103);
}

}  // namespace
}  // namespace vh::test
