// "Show Real File" and "Open Real File" from a browser, with volumes that
// are folders of a temporary directory and a launcher that records what
// the desktop was asked to open.
#include <gtest/gtest.h>

#include "windows/command_numbers.h"
#include "framework/loop/background_task.h"
#include "services/launcher.h"
#include "services/volumes.h"
#include "support/stall_gate.h"
#include "windows/app_fixture.h"
#include "windows/browser_window.h"

namespace vh {
namespace {

// Remembers which volumes were asked for their sizes: a network share that
// does not answer would hold up the whole program.
struct SizingVolumeSource : FakeVolumeSource {
  int sized_lists = 0;
  std::vector<std::string> sized;
  std::vector<MountedVolume> mounted(bool capacities) override {
    sized_lists += capacities;
    return volumes;
  }
  void fill_capacity(MountedVolume& v) override { sized.push_back(v.mount_point); }
};

struct RealItemTest : test::AppFixture {
  SizingVolumeSource volumes;
  FakeLauncher opened;

  void SetUp() override {
    AppFixture::SetUp();
    set_volume_source(&volumes);
    set_launcher(&opened);
  }
  void TearDown() override {
    AppFixture::TearDown();
    // A volume list read abandoned with the application may still be
    // reading `volumes`.
    ASSERT_TRUE(wait_for_background_threads(10'000));
    set_launcher(nullptr);
    set_volume_source(nullptr);
  }
  void mount(const std::string& label, const std::string& folder, uint32_t kind = drive_kind::kRemovable) {
    mount_fake(volumes, label, folder, kind);
  }
  BrowserWindow& open_disk() {
    put_catalog("Disk", "Disk/\n  Photos/\n    a.jpg\n  notes.txt\n");
    start();
    uint16_t number = app->rows().find_by_name("Disk", 0)->number;
    command(command::kOpenCatalog, nullptr, static_cast<uint32_t>(catalogs().index_of(number)));
    return *app->browser(number);
  }
  // The row's command, as its menu sends it.
  void send_on_row(BrowserWindow& b, uint32_t command_number, const std::string& name) {
    for (size_t r = 0; r < b.entries().visible_count(); ++r)
      if (b.entries().visible(r)->name == name) {
        Notice n;
        n.command = command_number;
        n.kind = 1;
        n.value = static_cast<uint32_t>(r);
        app->handle_command(b.window(), n);
        return;
      }
    FAIL() << "no row " << name;
  }
  // The same, until the item was placed (the volumes are read off the
  // loop's thread).
  void on_row(BrowserWindow& b, uint32_t command_number, const std::string& name) {
    send_on_row(b, command_number, name);
    run_until([&] { return app->real_items_being_located() == 0; });
  }
};

TEST_F(RealItemTest, ShowAndOpenReachTheItemOnTheMountedDisk) {
  mount("Other", "mnt/other");
  mount("Disk", "mnt/disk");
  BrowserWindow& b = open_disk();
  on_row(b, command::kBrowserShowReal, "notes.txt");
  on_row(b, command::kBrowserOpenReal, "notes.txt");
  on_row(b, command::kBrowserShowReal, "Photos");
  ASSERT_EQ(opened.opened.size(), 3u);
  EXPECT_EQ(opened.opened[0], dir / "mnt/disk");
  EXPECT_EQ(opened.opened[1], dir / "mnt/disk/notes.txt");
  EXPECT_EQ(opened.opened[2], dir / "mnt/disk");
  EXPECT_TRUE(open_alerts().empty());
}

TEST_F(RealItemTest, NoVolumeIsAskedForItsSize) {
  mount("Share", "mnt/share", drive_kind::kNetwork);
  mount("System", "mnt/system", drive_kind::kFixed);
  mount("Stick", "mnt/stick", drive_kind::kRemovable);
  mount("Disk", "mnt/disk", drive_kind::kFixed);
  BrowserWindow& b = open_disk();
  on_row(b, command::kBrowserOpenReal, "notes.txt");
  ASSERT_EQ(opened.opened.size(), 1u);
  EXPECT_EQ(opened.opened[0], dir / "mnt/disk/notes.txt");
  // Placing the item needs only the volumes' names.
  EXPECT_EQ(volumes.sized_lists, 0);
  EXPECT_TRUE(volumes.sized.empty());
}

TEST_F(RealItemTest, AMissingDiskIsNamedInAnAlert) {
  mount("Disk 2", "mnt/disk");
  BrowserWindow& b = open_disk();
  on_row(b, command::kBrowserOpenReal, "notes.txt");
  EXPECT_TRUE(opened.opened.empty());
  ASSERT_EQ(open_alerts().size(), 1u);
  EXPECT_EQ(open_alerts()[0]->request.message, "Cannot find a volume/disk named \x93" "Disk\x94.");
  // "OK" closes it.
  open_alerts()[0]->choose(1);
  EXPECT_TRUE(open_alerts().empty());
}

// A desktop without xdg-open: "Open Real File" and "Show Real File" say so,
// naming the item, instead of doing nothing without a word.
TEST_F(RealItemTest, ADesktopWithNothingToHandTheItemToIsToldInAnAlert) {
  mount("Disk", "mnt/disk");
  opened.present = false;
  BrowserWindow& b = open_disk();
  for (uint32_t c : {command::kBrowserOpenReal, command::kBrowserShowReal}) {
    on_row(b, c, "notes.txt");
    ASSERT_EQ(open_alerts().size(), 1u) << c;
    const std::string& message = open_alerts()[0]->request.message;
    EXPECT_NE(message.find(dir / "mnt/disk/notes.txt"), std::string::npos) << message;
    EXPECT_NE(message.find("xdg-open"), std::string::npos) << message;
    open_alerts()[0]->choose(1);
    EXPECT_TRUE(open_alerts().empty());
  }
}

TEST_F(RealItemTest, AGoneCatalogOrItemOnlyBeeps) {
  mount("Disk", "mnt/disk");
  BrowserWindow& b = open_disk();
  uint16_t number = b.catalog_number();
  int beeps = platform->beeps;
  app->locate_real_item(number, 999, true);
  EXPECT_EQ(platform->beeps, beeps + 1);
  app->locate_real_item(static_cast<uint16_t>(number + 50), 1, false);
  EXPECT_EQ(platform->beeps, beeps + 2);
  EXPECT_TRUE(opened.opened.empty());
  EXPECT_TRUE(open_alerts().empty());
}

// [SECTION] A disk or a mount table that does not answer

TEST_F(RealItemTest, TheDiskItselfIsNeverAsked) {
  mount("Disk", "mnt/disk");
  BrowserWindow& b = open_disk();
  // Anything that looked at the disk would wait here for ever.
  test::StallGate gate(dir / "mnt/disk");
  on_row(b, command::kBrowserShowReal, "notes.txt");
  ASSERT_EQ(opened.opened.size(), 1u);
  EXPECT_EQ(opened.opened[0], dir / "mnt/disk");
  EXPECT_EQ(gate.ever_held(), 0u);
}

TEST_F(RealItemTest, WhileTheVolumesCannotBeReadTheWindowsAnswerAndTheItemIsShownOnceTheyCan) {
  mount("Disk", "mnt/disk");
  BrowserWindow& b = open_disk();
  uint16_t number = b.catalog_number();
  test::StallGate gate(kMountTable);
  send_on_row(b, command::kBrowserShowReal, "notes.txt");
  ASSERT_TRUE(gate.wait_until_held(10'000)) << "the volumes were not read";
  EXPECT_EQ(app->real_items_being_located(), 1u);
  // The loop turns: a timer fires, and the browser takes its close request.
  int fired = 0;
  Timer* timer = layer->loop().create_timer([](void* data, Timer*) { ++*static_cast<int*>(data); }, &fired, 500, true);
  PlatformEvent close;
  close.type = PlatformEvent::kCloseRequest;
  close.window = b.window()->native.handle;
  platform->queue(platform->now_ms() + 700, close);
  for (int i = 0; i < 200 && (fired < 2 || app->browser(number)); ++i) layer->loop().run_once(true);
  layer->loop().dispose_timer(timer);
  EXPECT_GE(fired, 2) << "the timer did not fire";
  EXPECT_EQ(app->browser(number), nullptr) << "the browser did not close";
  EXPECT_TRUE(opened.opened.empty());
  EXPECT_EQ(gate.held(), 1u);
  // The mount table answers: the item is shown all the same.
  gate.open();
  run_until([&] { return app->real_items_being_located() == 0; });
  ASSERT_EQ(opened.opened.size(), 1u);
  EXPECT_EQ(opened.opened[0], dir / "mnt/disk");
}

TEST_F(RealItemTest, AnAnswerThatComesAfterTheProgramWentTouchesNothing) {
  mount("Disk", "mnt/disk");
  BrowserWindow& b = open_disk();
  test::StallGate gate(kMountTable);
  send_on_row(b, command::kBrowserOpenReal, "notes.txt");
  ASSERT_TRUE(gate.wait_until_held(10'000));
  close_alerts();
  app.reset();
  layer.reset();
  gate.open();
  ASSERT_TRUE(wait_for_background_threads(10'000));
  EXPECT_TRUE(opened.opened.empty());
}

}  // namespace
}  // namespace vh
