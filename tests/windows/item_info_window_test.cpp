// The Get Info window: its texts for files, folders, aliases and the root,
// and the window the application opens.
#include <gtest/gtest.h>

#include "windows/command_numbers.h"
#include "framework/views/container.h"
#include "framework/views/controls.h"
#include "framework/controls/popup_button.h"
#include "framework/controls/text_box.h"
#include "support/catalog_builder.h"
#include "windows/app_fixture.h"
#include "windows/item_info_window.h"

namespace vh {
namespace {

// Items: 0 Disk, 1 Photos, 2 Trip, 3 a.jpg, 4 b.jpg, 5 Empty, 6 big.bin,
// 7 nodates.txt, 8 link, 9 linkdir.
constexpr std::string_view kTree = R"(Disk/ | comment=the_whole_disk
  Photos/
    Trip/
      a.jpg | size=100
      b.jpg | size=200
  Empty/
  big.bin | size=1234567 mod=3155673600000 created=3155673600000 comment=first_line
  nodates.txt
  link | kind=alias
  linkdir | kind=alias-folder
)";

ItemInfo info_of(const Catalog* c, uint32_t item) {
  std::optional<ItemInfo> info = describe_item(c, item);
  EXPECT_TRUE(info.has_value());
  return info.value_or(ItemInfo{});
}

TEST(ItemInfo, TitlesSizesAndItemCountsByKind) {
  CatalogPtr c = test::build_catalog(kTree);
  struct Case {
    uint32_t item;
    const char* title;
    const char* items;
  };
  const Case cases[] = {
      {0, "Folder Info", "9"},  // everything beneath the root
      {1, "Folder Info", "3"},  // a folder holding a folder with two files
      {5, "Folder Info", "0"},  // an empty folder
      {6, "File Info", "n/a"},
      {8, "Alias Info", "n/a"},
      {9, "Alias Info", "0"},   // an alias of a folder counts what the catalog has beneath it
  };
  for (const Case& k : cases) {
    ItemInfo info = info_of(c.get(), k.item);
    EXPECT_EQ(info.title, k.title) << k.item;
    EXPECT_EQ(info.items, k.items) << k.item;
  }
  EXPECT_EQ(info_of(c.get(), 6).size, "1.1M (1,234,567)");
  EXPECT_EQ(info_of(c.get(), 5).size, "0 (0)");
}

TEST(ItemInfo, DatesLocationAndComments) {
  CatalogPtr c = test::build_catalog(kTree);
  ItemInfo dated = info_of(c.get(), 6);
  EXPECT_NE(dated.created, "-");
  EXPECT_EQ(dated.created, dated.modified);
  EXPECT_NE(dated.created.find("2000"), std::string::npos) << dated.created;
  EXPECT_EQ(dated.comment, "first_line");
  ItemInfo undated = info_of(c.get(), 7);
  EXPECT_EQ(undated.created, "-");
  EXPECT_EQ(undated.modified, "-");
  ItemInfo deep = info_of(c.get(), 3);
  ASSERT_EQ(deep.location.size(), 3u);
  EXPECT_EQ(deep.location[0].text, "Trip");
  EXPECT_EQ(deep.location[1].text, "Photos");
  EXPECT_EQ(deep.location[2].text, "Disk");
  ItemInfo root = info_of(c.get(), 0);
  EXPECT_TRUE(root.location.empty());
  EXPECT_EQ(root.name.text, "Disk");
  EXPECT_EQ(root.comment, "the_whole_disk");
  EXPECT_FALSE(describe_item(c.get(), 10).has_value());
}

struct ItemInfoWindowTest : test::AppFixture {};

TEST_F(ItemInfoWindowTest, TheWindowShowsTheTextsAndOutlivesTheCatalog) {
  put_catalog("Disk", kTree);
  start();
  uint16_t number = app->rows().find_by_name("Disk", 0)->number;
  app->open_item_info(number, 3);
  app->open_item_info(number, 0);
  ASSERT_EQ(app->item_info_windows().size(), 2u);
  Window* w = app->item_info_windows()[0];
  EXPECT_EQ(w->title(), "File Info");
  EXPECT_EQ(w->content_bounds().width(), item_info_window::kWidth);
  EXPECT_EQ(w->content_bounds().height(), item_info_window::kHeight);
  // Every "Get Info" opens its own window, each in its own place.
  EXPECT_NE(app->item_info_windows()[1]->native.frame, w->native.frame);
  auto* root = static_cast<Container*>(w->root());
  std::vector<std::string> labels;
  PopupButton* location = nullptr;
  TextBox* comments = nullptr;
  for (const auto& child : root->children()) {
    if (auto* l = dynamic_cast<Label*>(child.get())) labels.emplace_back(l->text());
    if (auto* p = dynamic_cast<PopupButton*>(child.get())) location = p;
    if (auto* t = dynamic_cast<TextBox*>(child.get())) comments = t;
  }
  EXPECT_NE(std::find(labels.begin(), labels.end(), "a.jpg"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "100 (100)"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "n/a"), labels.end());
  ASSERT_NE(location, nullptr);
  ASSERT_EQ(location->menu().items().size(), 3u);
  EXPECT_EQ(location->checked_item(), 0);
  EXPECT_EQ(location->menu().items()[0].title, "Trip");
  ASSERT_NE(comments, nullptr);
  EXPECT_FALSE(comments->engine.editable());
  // Deleting the catalog leaves the window as it is.
  command(command::kDelete, nullptr, static_cast<uint32_t>(catalogs().index_of(number)));
  command(command::kDeleteConfirm, app->delete_alert(number)->window);
  EXPECT_TRUE(layer->alive(w));
  w->update();
  // Return closes it.
  layer->activate(w);
  platform->key(w->native.handle, code_of(Key::kReturn), 0, '\r');
  EXPECT_FALSE(layer->alive(w));
  EXPECT_EQ(app->item_info_windows().size(), 1u);
  // An item of a catalog that is gone only beeps.
  int beeps = platform->beeps;
  app->open_item_info(number, 3);
  EXPECT_EQ(platform->beeps, beeps + 1);
  EXPECT_EQ(app->item_info_windows().size(), 1u);
}

}  // namespace
}  // namespace vh
