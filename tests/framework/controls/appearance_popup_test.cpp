// The Settings window's appearance popup: what it lists, choosing by
// press-drag-release applies at once, and a failed or refused choice
// leaves the installed appearance both installed and shown.
#include "framework/controls/appearance_popup.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/controls/load_window.h"
#include "framework/views/resource_container.h"
#include "framework/controls/view_factory.h"
#include "services/alerts.h"
#include "services/big_endian.h"
#include "services/file_system.h"
#include "services/error.h"
#include "services/theme_colours.h"
#include "support/temp_tree.h"
#include "tests/framework/views/view_driver.h"

namespace vh {
namespace {

std::vector<AlertRequest>* g_alerts = nullptr;

struct AppearancePopupTest : ::testing::Test {
  HeadlessPlatform platform;
  WindowLayer layer{platform};
  test::ViewDriver user{platform, layer};
  test::TempDir dir;
  std::string saved_folder = program_folder();
  std::vector<AlertRequest> alerts;
  AppearanceSelection selection;

  void SetUp() override {
    g_alerts = &alerts;
    set_alert_presenter([](const AlertRequest& r) { g_alerts->push_back(r); });
    set_program_folder(dir.path());
    apply_appearance({});
    register_program_view_classes();
  }
  void TearDown() override {
    apply_appearance({});
    set_alert_presenter(nullptr);
    set_program_folder(saved_folder);
  }
  // A window holding an appearance popup with id 'aprm'.
  AppearancePopup* open_popup() {
    Window* w = layer.create_window({100, 100, 400, 200}, window_style::kShowNow, "Settings");
    auto root = make_container({0, 0, 300, 100}, creation::kVisible);
    auto popup = make_appearance_popup(selection, {10, 10, 210, 30}, creation::kVisible, 103);
    popup->id = four_cc("aprm");
    AppearancePopup* p = static_cast<AppearancePopup*>(root->adopt(std::move(popup)));
    w->set_root(std::move(root));
    user.attach(w);
    return p;
  }
  // Opens the popup by a press and releases over item `index`.
  void choose_by_drag(PopupButton* popup, size_t index) {
    user.press(user.at(four_cc("aprm")));
    ASSERT_TRUE(popup->menu_open());
    const Rect& f = popup->menu().window()->native.frame;
    Point item{f.left + 30, f.top + 4 + 16 * static_cast<int32_t>(index) + 8};
    user.move(item);
    user.release(item);
  }
  static std::vector<uint8_t> colour_file(Colour list_text) {
    std::vector<uint8_t> d(136 + 816, 0);
    std::memcpy(d.data(), "%QAP", 4);
    write_be16(d.data() + 4, 1);
    write_be32(d.data() + 60, 136);
    write_be32(d.data() + 64, 816);
    write_be32(d.data() + 136 + 4 * theme::kListText, list_text);
    return d;
  }
};

TEST_F(AppearancePopupTest, WithoutAFolderTheBuiltInThemesAreChosenAtOnce) {
  AppearancePopup* popup = open_popup();
  ASSERT_EQ(popup->menu().items().size(), 16u);
  EXPECT_EQ(popup->menu().items()[2].title, "Amber CRT");
  EXPECT_EQ(popup->checked_item(), 0);
  choose_by_drag(popup, 2);
  EXPECT_EQ(selection.theme(), 2);
  EXPECT_EQ(selection.name(), "Amber CRT");
  std::vector<uint8_t> amber = expand_theme(2);
  EXPECT_EQ(theme_colour(theme::kListText), read_be32(amber.data() + 136 + 4 * theme::kListText));
  EXPECT_EQ(popup->checked_item(), 2);
  ASSERT_EQ(user.notices.size(), 1u);
  EXPECT_EQ(user.notices[0].command, 103u);
  EXPECT_EQ(user.notices[0].value, 2u);
  // The saved record brings the same theme back; the popup shows it.
  AppearanceSelection restored;
  restored.load(selection.save());
  PopupButton other;
  fill_appearance_list(restored, other);
  EXPECT_EQ(other.checked_item(), 2);
}

TEST_F(AppearancePopupTest, AFailedOrRefusedFileLeavesTheInstalledOneShown) {
  std::vector<uint8_t> blue = colour_file(0x0000FF);
  std::vector<uint8_t> mac = blue;
  write_be32(mac.data() + 8, 0x4D414358);  // 'MACX'
  std::vector<uint8_t> damaged = blue;
  write_be32(damaged.data() + 64, 815);  // a colour table one byte short
  dir.write("Appearances/Blue.qap", std::string(blue.begin(), blue.end()));
  dir.write("Appearances/Damaged.qap", std::string(damaged.begin(), damaged.end()));
  dir.write("Appearances/Mac.qap", std::string(mac.begin(), mac.end()));
  AppearancePopup* popup = open_popup();
  ASSERT_EQ(popup->menu().items().size(), 5u);
  EXPECT_EQ(popup->menu().items()[0].title, "Evil Chiaroscuro");
  EXPECT_TRUE(popup->menu().items()[1].separator);
  EXPECT_EQ(popup->menu().items()[2].title, "Blue.qap");
  choose_by_drag(popup, 2);
  EXPECT_EQ(theme_colour(theme::kListText), 0x0000FFu);
  EXPECT_EQ(popup->checked_item(), 2);
  // Damaged: the error is reported, Blue stays installed and checked.
  choose_by_drag(popup, 3);
  EXPECT_EQ(theme_colour(theme::kListText), 0x0000FFu);
  EXPECT_EQ(selection.name(), "Blue.qap");
  EXPECT_EQ(popup->checked_item(), 2);
  ASSERT_EQ(alerts.size(), 1u);
  // Made for another platform: the alert, and nothing changes.
  choose_by_drag(popup, 4);
  EXPECT_EQ(alerts.size(), 2u);
  EXPECT_EQ(popup->checked_item(), 2);
  // Back to the default.
  choose_by_drag(popup, 0);
  EXPECT_EQ(selection.name(), "");
  EXPECT_EQ(popup->checked_item(), 0);
  // Every choice that did not fail is reported (the refused one too: the
  // popup shows what is installed); the damaged file's error ended its.
  EXPECT_EQ(user.commands(), (std::vector<uint32_t>{103, 103, 103}));
}

TEST_F(AppearancePopupTest, TheSettingsWindowsLoadedPopupServesAsItIs) {
  View* aprm = nullptr;
  ViewBinding bindings[] = {{four_cc("aprm"), &aprm}};
  Window* w = load_window(layer, four_cc("stng"), bindings);
  auto* popup = dynamic_cast<PopupButton*>(aprm);
  ASSERT_NE(popup, nullptr);
  fill_appearance_list(selection, *popup);
  EXPECT_EQ(popup->menu().items().size(), 16u);
  choose_appearance(selection, *popup, 3);
  EXPECT_EQ(selection.name(), "Blue Jeans");
  EXPECT_EQ(popup->checked_item(), 3);
  choose_appearance(selection, *popup, kHiddenTheme);  // applied, remembered as nothing
  EXPECT_EQ(selection.name(), "");
  EXPECT_EQ(popup->checked_item(), 0);
  EXPECT_THROW(choose_appearance(selection, *popup, 40), SError);
  layer.destroy_window(w);
}

}  // namespace
}  // namespace vh
