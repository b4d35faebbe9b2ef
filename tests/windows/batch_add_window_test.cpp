// Batch Add through the whole application on the headless back end, with
// fake volumes (folders standing in for disks) and a fake mount watch that
// reports a change whenever the test inserts or removes a disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "windows/command_numbers.h"
#include "engine/batch_add.h"
#include "framework/loop/background_task.h"
#include "services/volume_watch.h"
#include "services/volumes.h"
#include "support/stall_gate.h"
#include "windows/app_fixture.h"
#include "windows/batch_add_window.h"
#include "framework/views/controls.h"

namespace vh::test {
namespace {

// Counts the volume lists read, to show that a quiet mount table costs none.
struct CountingSource : FakeVolumeSource {
  int lists = 0;
  std::vector<MountedVolume> mounted(bool capacities) override {
    ++lists;
    return FakeVolumeSource::mounted(capacities);
  }
};

// Reports a change when the fake mount table differs from the last look
// (as the kernel does for mounts, unmounts and ejects).
struct FakeWatch : MountWatch {
  explicit FakeWatch(const FakeVolumeSource& source) : source_(source), seen_(signature()) {}
  bool changed() override {
    std::string now = signature();
    bool c = now != seen_;
    seen_ = now;
    return c;
  }
  std::string signature() const {
    std::string s;
    for (const MountedVolume& v : source_.volumes) s += v.mount_point + "|" + std::to_string(v.capacity) + "|";
    return s;
  }
  const FakeVolumeSource& source_;
  std::string seen_;
};

struct BatchAddTest : AppFixture {
  CountingSource volumes;
  std::vector<std::string> lines;

  void SetUp() override {
    AppFixture::SetUp();
    set_volume_source(&volumes);
    set_mount_watch_maker([this] { return std::make_unique<FakeWatch>(volumes); });
    dir.mkdir("disks/System");
    volumes.volumes.push_back({dir / "disks/System", "/dev/sda1", "ext4", "System", drive_kind::kFixed, 1u << 30, 0});
  }
  void TearDown() override {
    AppFixture::TearDown();
    // A list read abandoned with the window may still be reading `volumes`.
    ASSERT_TRUE(wait_for_background_threads(10'000));
    set_mount_watch_maker(nullptr);
    set_volume_source(nullptr);
  }
  void start_traced() {
    app = std::make_unique<Application>(*layer, dir.path());
    app->trace = [this](const std::string& line) { lines.push_back(line); };
    app->start();
    run_until([&] { return app->loader()->finished(); });
  }
  size_t count(const std::string& prefix) const {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  // Runs the loop until the timer ticked once more and the volume list
  // that tick may have started reading is in.
  void tick() {
    size_t before = count("batch add icon");
    run_until([&] { return count("batch add icon") > before && !app->batch_add_reading(); });
  }
  // Opens Batch Add and waits for its snapshot.
  void open_batch_add() {
    ASSERT_TRUE(command(command::kBatchAdd));
    run_until([&] { return !app->batch_add_reading(); });
  }
  // A disk in a drive: a folder of files (and `folders` subfolders).
  void insert(const std::string& label, uint32_t kind = drive_kind::kRemovable, int folders = 1,
              uint64_t capacity = 1u << 20) {
    std::string root = "disks/" + label;
    for (int f = 0; f < folders; ++f) {
      dir.mkdir(root + "/folder" + std::to_string(f));
      dir.write(root + "/folder" + std::to_string(f) + "/a.txt", "a");
    }
    dir.write(root + "/readme.txt", "hello");
    volumes.volumes.push_back({dir / root, "/dev/sdz", "vfat", label, kind, capacity, 0});
  }
  void take_out(const std::string& label) {
    std::erase_if(volumes.volumes, [&](const MountedVolume& v) { return v.label == label; });
    std::filesystem::remove_all(dir / ("disks/" + label));
  }
  bool ejected(const std::string& label) const {
    return std::find(volumes.ejected.begin(), volumes.ejected.end(), dir / ("disks/" + label)) != volumes.ejected.end();
  }
  // Clicks "Done" (content 132,90 - 208,116).
  void click_done(Window* w) {
    platform->press(w->native.handle, w->native.insets.left + 170, w->native.insets.top + 103);
    platform->release(w->native.handle, w->native.insets.left + 170, w->native.insets.top + 103);
  }
  bool has_row(const std::string& name) {
    auto names = row_names();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};

TEST_F(BatchAddTest, ThreeDisksOneAfterAnotherWithAClashAndOneTakenOutMidScan) {
  put_catalog("BETA", "Old/\n  a.txt\n");
  insert("ALREADY");  // in its drive before Batch Add starts
  start_traced();
  open_batch_add();
  EXPECT_EQ(count("batch add open 2"), 1u) << "the snapshot holds the system disk and the disk already in";
  ASSERT_NE(app->batch_add_window(), nullptr);
  EXPECT_TRUE(app->batch_add_window()->window()->shown());
  EXPECT_EQ(app->batch_add_window()->icon(), 63u);
  tick();
  EXPECT_EQ(app->batch_add_window()->icon(), 3u);
  tick();
  EXPECT_EQ(app->batch_add_window()->icon(), 63u);
  EXPECT_TRUE(app->jobs().empty()) << "a disk already there was catalogued";

  // The first disk is catalogued and ejected.
  insert("ALPHA");
  tick();
  ASSERT_EQ(app->jobs().size(), 1u);
  run_until_jobs_done();
  EXPECT_TRUE(has_row("ALPHA"));
  EXPECT_TRUE(exists(catalog_file("ALPHA")));
  EXPECT_TRUE(ejected("ALPHA"));

  // The second has the name of a catalog: "Replace?" is asked, and the disk
  // stays in until the job ends.
  uint32_t old_items = app->rows().find_by_name("BETA", 0)->item_count;
  insert("BETA", drive_kind::kCdRom, 3);
  tick();
  ASSERT_EQ(app->jobs().size(), 1u);
  CatalogingWindow* job = app->jobs().front().get();
  ASSERT_NE(job->clash_alert(), nullptr);
  EXPECT_FALSE(ejected("BETA"));
  command(command::kClashReplace, job->clash_alert()->window);
  run_until_jobs_done();
  EXPECT_TRUE(ejected("BETA"));
  ASSERT_NE(app->rows().find_by_name("BETA", 0), nullptr);
  EXPECT_EQ(app->rows().find_by_name("BETA", 0)->item_count, 7u) << "the old catalog (" << old_items << ") was kept";
  EXPECT_FALSE(has_row("BETA2"));

  // The third is taken out while it is being scanned: the job ends with an
  // error naming it, and nothing of it is kept.
  reported.clear();
  insert("GAMMA", drive_kind::kRemovable, 40);
  tick();
  ASSERT_EQ(app->jobs().size(), 1u);
  for (int i = 0; i < 5; ++i) layer->loop().run_once(false);
  ASSERT_FALSE(app->jobs().empty());
  ASSERT_FALSE(app->jobs().front()->over()) << "the scan ended before the disk could be taken out";
  take_out("GAMMA");
  run_until_jobs_done();
  EXPECT_FALSE(has_row("GAMMA"));
  EXPECT_FALSE(exists(catalog_file("GAMMA")));
  EXPECT_EQ(entries_in(catalogs_path()), 2u) << "something half-written was left in the catalogs folder";
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(ErrorTextAbout(reported[0]).find("GAMMA"), std::string::npos) << ErrorTextAbout(reported[0]);

  // The next disk still goes.
  insert("DELTA");
  tick();
  run_until_jobs_done();
  EXPECT_TRUE(has_row("DELTA"));
  EXPECT_TRUE(ejected("DELTA"));
  EXPECT_FALSE(has_row("ALREADY"));
  EXPECT_EQ(row_names(), (std::vector<std::string>{"ALPHA", "BETA", "DELTA"}));
}

TEST_F(BatchAddTest, ADiskWhoseJobIsCancelledComesOutAndTheOldCatalogStays) {
  put_catalog("BETA", "Old/\n  a.txt\n");
  start_traced();
  ASSERT_NE(app->rows().find_by_name("BETA", 0), nullptr);
  uint32_t old_items = app->rows().find_by_name("BETA", 0)->item_count;
  open_batch_add();
  insert("BETA", drive_kind::kCdRom, 3);
  tick();
  ASSERT_EQ(app->jobs().size(), 1u);
  CatalogingWindow* job = app->jobs().front().get();
  ASSERT_NE(job->clash_alert(), nullptr);
  command(command::kClashCancel, job->clash_alert()->window);
  run_until_jobs_done();
  EXPECT_TRUE(ejected("BETA"));
  ASSERT_NE(app->rows().find_by_name("BETA", 0), nullptr);
  EXPECT_EQ(app->rows().find_by_name("BETA", 0)->item_count, old_items);
  EXPECT_EQ(row_names(), std::vector<std::string>{"BETA"});
}

TEST_F(BatchAddTest, AQuietMountTableIsNotReadAndTheWindowGoesWithDone) {
  start_traced();
  open_batch_add();
  int lists = volumes.lists;
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_EQ(volumes.lists, lists) << "the volume list was read with nothing changed";
  // A second "Batch Add..." brings the same window to the front.
  Window* w = app->batch_add_window()->window();
  command(command::kBatchAdd);
  EXPECT_EQ(app->batch_add_window()->window(), w);
  // "Done": the window goes and the timer with it.
  click_done(w);
  EXPECT_EQ(app->batch_add_window(), nullptr);
  EXPECT_FALSE(layer->alive(w));
  size_t ticks = count("batch add icon");
  insert("LATE");
  platform->advance(5000);
  layer->loop().run_once(false);
  layer->loop().run_once(false);
  EXPECT_EQ(count("batch add icon"), ticks);
  EXPECT_TRUE(app->jobs().empty());
}

TEST_F(BatchAddTest, EscapeEnterAndTheCloseBoxAllStopIt) {
  start_traced();
  for (int way = 0; way < 3; ++way) {
    command(command::kBatchAdd);
    Window* w = app->batch_add_window()->window();
    if (way == 0) platform->key(w->native.handle, code_of(Key::kEscape));
    else if (way == 1) platform->key(w->native.handle, code_of(Key::kReturn));
    else {
      PlatformEvent e;
      e.type = PlatformEvent::kCloseRequest;
      e.window = w->native.handle;
      platform->send(e);
    }
    EXPECT_EQ(app->batch_add_window(), nullptr) << "way " << way;
  }
}

TEST_F(BatchAddTest, ControlBStartsItFromAnyWindow) {
  start_traced();
  platform->key(catalogs().window()->native.handle, code_of(Key::kB), Modifiers(Mod::kControl).bits());
  ASSERT_NE(app->batch_add_window(), nullptr);
}

TEST_F(BatchAddTest, EmptyDrivesWaitTwoDisksAtOnceBothGoAndAReinsertedDiskIsLeftAlone) {
  start_traced();
  open_batch_add();
  // A drive with no disk in it, then the disk.
  insert("CARD", drive_kind::kRemovable, 1, 0);
  tick();
  EXPECT_TRUE(app->jobs().empty());
  volumes.volumes.back().capacity = 1u << 20;
  tick();
  ASSERT_EQ(app->jobs().size(), 1u);
  run_until_jobs_done();
  EXPECT_TRUE(has_row("CARD"));
  // A fixed disk that appears is not catalogued (nor ejected).
  insert("INTERNAL", drive_kind::kFixed);
  tick();
  EXPECT_TRUE(app->jobs().empty());
  // Two disks within the same second: both, one after the other.
  insert("ONE");
  insert("TWO");
  tick();
  ASSERT_EQ(app->jobs().size(), 1u);
  run_until_jobs_done();
  EXPECT_TRUE(has_row("ONE"));
  EXPECT_FALSE(has_row("TWO"));
  tick();
  ASSERT_EQ(app->jobs().size(), 1u) << "the second disk was left out";
  run_until_jobs_done();
  EXPECT_TRUE(has_row("TWO"));
  // The disk just ejected comes back with no other disk between: it is in
  // the snapshot still.
  ASSERT_TRUE(ejected("TWO"));
  volumes.volumes.push_back({dir / "disks/TWO", "/dev/sdz", "vfat", "TWO", drive_kind::kRemovable, 1u << 20, 0});
  tick();
  tick();
  EXPECT_TRUE(app->jobs().empty());
  std::vector<std::string> names = row_names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "TWO"), 1);
}

// [SECTION] A disk that does not answer

// A disk whose size cannot be asked (it does not answer): the window goes
// on blinking while its list is being read, no second read starts, and the
// disk is catalogued once it answers.
TEST_F(BatchAddTest, ADiskThatDoesNotAnswerHoldsUpNoWindowAndGoesOnceItAnswers) {
  start_traced();
  open_batch_add();
  insert("SLOW");
  test::StallGate gate(dir / "disks/SLOW");
  size_t ticks = count("batch add icon");
  run_until([&] { return gate.held() == 1; });
  EXPECT_TRUE(app->batch_add_reading());
  // Three more ticks: the icon blinks on, the look waits for its list.
  run_until([&] { return count("batch add icon") >= ticks + 4; });
  EXPECT_TRUE(app->batch_add_reading());
  EXPECT_TRUE(app->jobs().empty());
  EXPECT_EQ(gate.ever_held(), 1u) << "a second read of the list was started";
  // The Catalogs window answers meanwhile: Get Info on nothing only beeps.
  int beeps = platform->beeps;
  app->open_item_info(999, 1);
  EXPECT_EQ(platform->beeps, beeps + 1);
  gate.open();
  run_until([&] { return !app->jobs().empty(); });
  EXPECT_EQ(count("batch add disk SLOW"), 1u);
  run_until_jobs_done();
  EXPECT_TRUE(has_row("SLOW"));
  EXPECT_TRUE(ejected("SLOW"));
}

// "Done" while the list cannot be read closes the window at once; when the
// disk answers later, nothing is catalogued and nothing breaks.
TEST_F(BatchAddTest, DoneWhileADiskDoesNotAnswerClosesAtOnceAndTheLateListIsDropped) {
  start_traced();
  open_batch_add();
  insert("SLOW");
  test::StallGate gate(dir / "disks/SLOW");
  run_until([&] { return gate.held() == 1; });
  Window* w = app->batch_add_window()->window();
  click_done(w);
  EXPECT_EQ(app->batch_add_window(), nullptr);
  EXPECT_FALSE(layer->alive(w));
  EXPECT_EQ(layer->loop().background_count(), 0u) << "the loop still waits for the abandoned read";
  gate.open();
  ASSERT_TRUE(wait_for_background_threads(10'000));
  for (int i = 0; i < 10; ++i) layer->loop().run_once(false);
  EXPECT_TRUE(app->jobs().empty());
  EXPECT_EQ(count("batch add disk"), 0u);
  EXPECT_TRUE(reported.empty());
}

}  // namespace
}  // namespace vh::test
