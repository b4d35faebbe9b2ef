// Cataloging jobs end to end: names, clashes, files, rows, eject, rename,
// cancelling and failures; and the start-up loading pass.
#include "engine/cataloging_job.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>

#include "engine/catalog_file.h"
#include "framework/loop/event_loop.h"
#include "services/posix_io.h"
#include "services/volumes.h"
#include "support/catalog_builder.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

using test::TempDir;

// In these cases colons, question marks and asterisks each become a space, leading and trailing
// dots and spaces are dropped, and a name left with nothing becomes "untitled"; for example "what?
// *now*" gives "what", three spaces, then "now", because the last asterisk turns into a trailing
// space that is then dropped.
TEST(CatalogNames, FromDisplayNames) {
  struct Case {
    const char* display;
    const char* name;
  } cases[] = {{"DATA.", "DATA"},      {"a:b", "a b"},         {"C:", "C"},
               {"Photos", "Photos"},   {"what? *now*", "what   now"}, {".config", "config"},
               {"...", "untitled"},    {"x:y:z", "x y z"},     {"trailing . .", "trailing"}};
  for (const Case& c : cases) EXPECT_EQ(catalog_name_for(c.display), c.name) << c.display;
  // A 100-character display name is cut to 63 characters.
  EXPECT_EQ(catalog_name_for(std::string(100, 'n')).size(), 63u);
}

// Two characters are flagged and three are not, and "untitled" anywhere in the name, in any letter
// case, is flagged.
TEST(CatalogNames, WhenToAskForABetterName) {
  EXPECT_TRUE(name_needs_rename("ab"));
  EXPECT_TRUE(name_needs_rename("My Untitled Disk"));
  EXPECT_TRUE(name_needs_rename("UNTITLED"));
  EXPECT_FALSE(name_needs_rename("Photos"));
  EXPECT_FALSE(name_needs_rename("abc"));
}

// Turns each observer callback into one text event, so tests can compare the exact order of calls;
// when answer is set, ask_clash replies at once through job, so job must point at the running job
// before begin.
struct Recorder : JobObserver {
  CatalogingJob* job = nullptr;
  std::optional<ClashAnswer> answer;
  std::vector<std::string> events;
  CatalogRow* row = nullptr;
  int progress_calls = 0;
  std::vector<uint64_t> progress_times;
  LoopBackend* clock = nullptr;

  void started(const std::string& name) override { events.push_back("started " + name); }
  void progress(const ScanProgress&) override {
    ++progress_calls;
    // Time stamps are kept only when a clock is given, which only the throttling test does.
    if (clock) progress_times.push_back(clock->now_ms());
  }
  void ask_clash(const std::string& name) override {
    events.push_back("clash " + name);
    if (answer) job->answer_clash(*answer);
  }
  void finished(CatalogRow* r, const SError* e) override {
    row = r;
    // A row means success, an error without a row means failure shown by its code, and neither
    // means the job was cancelled.
    events.push_back(r ? "finished " + r->name : e ? "failed " + std::to_string(e->code) : "cancelled");
  }
  void ask_rename(CatalogRow& r) override { events.push_back("rename " + r.name); }
};

// Each test gets a temporary tree holding an empty Catalogs folder, a loop on virtual time and an
// empty row list; every error passed to the reporter is collected in reported.
class JobTest : public ::testing::Test {
 protected:
  TempDir dir;
  VirtualTimeBackend backend;
  EventLoop loop{backend};
  CatalogRows rows;
  RefPtr catalogs;
  std::vector<uint32_t> reported;

  void SetUp() override {
    dir.mkdir("Catalogs");
    catalogs = open_by_full_path(dir / "Catalogs", 0);
    // The reporter is set for the whole process, so TearDown clears it; otherwise a later test
    // would push into this fixture's destroyed vector.
    SetErrorReporter([](void* r, const SError& e) { static_cast<std::vector<uint32_t>*>(r)->push_back(e.code); },
                     &reported);
  }
  void TearDown() override { SetErrorReporter(nullptr, nullptr); }

  // Runs a job on a folder to its end.
  void run(const std::string& folder, Recorder& recorder, bool eject = false,
           std::optional<ClashAnswer> answer = std::nullopt) {
    RefPtr item(open_by_full_path(dir / folder, 0));
    // The job borrows rows, catalogs, loop and recorder and is destroyed when run returns;
    // recorder.job is set before begin so that a clash answer can reach the job.
    CatalogingJob job(rows, catalogs.get(), loop, item.get(), display_name(item.get()), eject, recorder);
    recorder.job = &job;
    recorder.answer = answer;
    job.begin();
    // The expectation catches the case where run_until returns without the job having finished.
    loop.run_until([&] { return job.done(); });
    EXPECT_TRUE(job.done());
  }
  std::vector<std::string> catalog_files() {
    std::vector<std::string> names;
    RefPtr folder(open_by_full_path(dir / "Catalogs", 0));
    FolderListing l = list_folder(folder.get(), true);
    for (const ListingEntry& e : l.entries) names.push_back(std::string(l.name(e)));
    return names;
  }
};

TEST_F(JobTest, StoresTheCatalogAndAddsARow) {
  dir.write("Photos/a.jpg", "123");
  Recorder r;
  run("Photos", r);
  // Without a clash, only started and finished are reported, and the catalog file takes the
  // folder's display name.
  EXPECT_EQ(r.events, (std::vector<std::string>{"started Photos", "finished Photos"}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.rows()[0]->item_count, 1u);
  EXPECT_EQ(catalog_files(), std::vector<std::string>{"Photos"});
  // The file holds the image byte for byte.
  std::string bytes = test::read_whole(dir / "Catalogs/Photos");
  std::vector<uint8_t> image = test::image_vector(rows.rows()[0]->catalog.get());
  EXPECT_EQ(bytes, std::string(image.begin(), image.end()));
}

TEST_F(JobTest, ClashAnsweredRenameKeepsBoth) {
  dir.write("Disk/x", "1");
  dir.write("other/disk/y", "2");
  Recorder first;
  run("Disk", first);
  Recorder second;
  run("other/disk", second, false, ClashAnswer::kRename);  // "disk" clashes with "Disk"
  // The clash is asked before started; after kRename the row and file are named "disk2", and the
  // observer is then asked to rename it.
  EXPECT_EQ(second.events, (std::vector<std::string>{"clash disk", "started disk", "finished disk2", "rename disk2"}));
  EXPECT_EQ(catalog_files(), (std::vector<std::string>{"Disk", "disk2"}));
  EXPECT_EQ(rows.size(), 2u);
}

TEST_F(JobTest, ClashAnsweredReplaceDeletesTheOldCatalog) {
  dir.write("Disk/x", "1");
  Recorder first;
  run("Disk", first);
  uint16_t old_number = rows.rows()[0]->number;
  dir.write("Disk/y", "22");
  Recorder second;
  run("Disk", second, false, ClashAnswer::kReplace);
  ASSERT_EQ(rows.size(), 1u);
  // Replacing gives the row a new number, and an item count of 2 shows that the folder was scanned
  // again with both x and y.
  EXPECT_NE(rows.rows()[0]->number, old_number);
  EXPECT_EQ(rows.rows()[0]->item_count, 2u);
  EXPECT_EQ(catalog_files(), std::vector<std::string>{"Disk"});
}

TEST_F(JobTest, ClashAnsweredCancelLeavesEverythingAsItWas) {
  dir.write("Disk/x", "1");
  Recorder first;
  run("Disk", first);
  Recorder second;
  run("Disk", second, false, ClashAnswer::kCancel);
  // Cancelling at the clash ends the job before started, so no scan runs and the first catalog
  // stays.
  EXPECT_EQ(second.events, (std::vector<std::string>{"clash Disk", "cancelled"}));
  EXPECT_EQ(catalog_files(), std::vector<std::string>{"Disk"});
  EXPECT_EQ(rows.size(), 1u);
}

TEST_F(JobTest, GenericNamesAskForRenaming) {
  dir.mkdir("ab");
  dir.mkdir("My Untitled Disk");
  Recorder r1, r2;
  run("ab", r1);
  run("My Untitled Disk", r2);
  // Both names are flagged by name_needs_rename, so the rename request is the last event, after
  // finished.
  EXPECT_EQ(r1.events.back(), "rename ab");
  EXPECT_EQ(r2.events.back(), "rename My Untitled Disk");
}

TEST_F(JobTest, CancellingMidScanLeavesNoFile) {
  for (int i = 0; i < 20; ++i) dir.write("Big/f" + std::to_string(i) + "/x", "1");
  Recorder r;
  RefPtr item(open_by_full_path(dir / "Big", 0));
  CatalogingJob job(rows, catalogs.get(), loop, item.get(), display_name(item.get()), false, r);
  r.job = &job;
  job.begin();
  // Six turns start the scan of 20 subfolders without ending it; the assertion makes sure cancel
  // really lands mid-scan.
  for (int turns = 0; turns < 6; ++turns) loop.run_once(false);
  ASSERT_FALSE(job.done());
  job.cancel();
  // The predicate is never true, so this relies on run_until returning once no work is left, after
  // anything queued by cancel has run.
  loop.run_until([] { return false; });
  EXPECT_EQ(r.events.back(), "cancelled");
  EXPECT_EQ(test::entries_in(dir / "Catalogs"), 0u);
  EXPECT_EQ(rows.size(), 0u);
}

TEST_F(JobTest, DiskFullWhileWritingLosesNothingAndReports) {
  dir.write("Disk/x", std::string(5000, 'x'));
  // The ENOSPC fault is injected for the 5000-byte file and cleared right after the job, before
  // the checks, so later writes are unaffected.
  set_write_fault(ENOSPC, 100);
  Recorder r;
  run("Disk", r);
  set_write_fault(0, 0);
  // The same code reaches both the observer and the process-wide reporter, and neither a file nor
  // a row is left behind.
  EXPECT_EQ(r.events.back(), "failed 196720");
  EXPECT_EQ(reported, std::vector<uint32_t>{196720});
  EXPECT_EQ(test::entries_in(dir / "Catalogs"), 0u);  // no partial file
  EXPECT_EQ(rows.size(), 0u);
}

TEST_F(JobTest, ProgressIsThrottledToHalfASecond) {
  for (int i = 0; i < 10; ++i) dir.mkdir("Tree/f" + std::to_string(i));
  Recorder still;
  run("Tree", still);
  // Virtual time stands still during run, so no progress report ever falls due.
  EXPECT_EQ(still.progress_calls, 0);  // the clock never moved
  Recorder moving;
  moving.clock = &backend;
  // Each turn the clock moves by 100 ms; a folder takes two turns, so a new
  // folder is entered every 200 ms but reported at most every 500 ms.
  RefPtr item(open_by_full_path(dir / "Tree", 0));
  CatalogRows other_rows;
  // The first run already stored "Tree" in Catalogs; giving the name "Tree2" avoids a clash
  // question that this recorder would leave unanswered.
  CatalogingJob job(other_rows, catalogs.get(), loop, item.get(), {"Tree2", 0}, false, moving);
  moving.job = &job;
  uint64_t start = backend.now_ms();
  job.begin();
  while (!job.done()) {
    backend.advance(100);
    loop.run_once(false);
  }
  // Ten folders at 200 ms each take about 2000 ms, which a 500 ms throttle splits into two to four
  // reports.
  ASSERT_GE(moving.progress_calls, 2);
  EXPECT_LE(moving.progress_calls, 4);
  uint64_t previous = start;
  for (uint64_t t : moving.progress_times) {
    // Each report, the first one counted from the start, comes strictly more than 500 ms after the
    // one before.
    EXPECT_GT(t - previous, 500u);
    previous = t;
  }
}

TEST_F(JobTest, BatchJobsEjectTheirVolume) {
  dir.write("usb/file", "f");
  FakeVolumeSource fake;
  // The fake volume is mounted on the scanned folder, so the job sees a removable volume named
  // STICK; with eject set, eject receives that mount path.
  fake.volumes = {{dir / "usb", "/dev/sdz1", "vfat", "STICK", drive_kind::kRemovable, 1 << 20, 0}};
  set_volume_source(&fake);
  Recorder r;
  run("usb", r, true);
  set_volume_source(nullptr);
  EXPECT_EQ(fake.ejected, std::vector<std::string>{dir / "usb"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.rows()[0]->name, "STICK");  // the volume's name
  EXPECT_EQ(rows.rows()[0]->icon, 40);       // removable disks catalogue as kind 1
}

// write_catalog_file never overwrites: the first call gets the plain name, the next 98 calls get
// "cat2" to "cat99", and the 100th call throws.
TEST(CatalogFile, NumberedNamesUpTo99) {
  TempDir dir;
  RefPtr folder(open_by_full_path(dir.path(), 0));
  std::vector<uint8_t> image = test::image_vector(test::build_catalog("R/\n").get());
  EXPECT_EQ(write_catalog_file(folder.get(), "cat", 0, image.data(), 48).text, "cat");
  for (int n = 2; n <= 99; ++n)
    EXPECT_EQ(write_catalog_file(folder.get(), "cat", 0, image.data(), 48).text, "cat" + std::to_string(n));
  try {
    write_catalog_file(folder.get(), "cat", 0, image.data(), 48);
    FAIL();
  } catch (const SError& e) {
    EXPECT_EQ(e.code, 196723u);
  }
  // The refused call leaves no extra file, so 99 entries remain.
  EXPECT_EQ(test::entries_in(dir.path()), 99u);  // nothing pending left
  std::string long_name(255, 'L');
  write_catalog_file(folder.get(), long_name, 0, image.data(), 48);
  // A 255-character name that is already taken is cut to 250 characters before the suffix, so the
  // result is "2" after 250 Ls.
  EXPECT_EQ(write_catalog_file(folder.get(), long_name, 0, image.data(), 48).text, std::string(250, 'L') + "2");
}

// Of the nine entries in Catalogs, only "one" and "two" become rows, four error codes are
// reported, and the nested, hidden and symlinked entries add no row.
TEST(Loader, LoadsGoodFilesAndReportsDamagedOnes) {
  TempDir dir;
  std::vector<uint8_t> good = test::image_vector(test::build_catalog("Good/\n  f | size=5\n").get());
  auto put = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    dir.write("Catalogs/" + name, std::string(bytes.begin(), bytes.end()));
  };
  put("one", good);
  put("two", good);
  std::vector<uint8_t> bad_magic = good;
  bad_magic[1] = 'X';
  put("bad magic", bad_magic);
  put("truncated", std::vector<uint8_t>(good.begin(), good.end() - 1));
  std::vector<uint8_t> v2 = good;
  v2[5] = 2;
  put("version two", v2);
  put("sub/nested", good);
  put(".hidden", good);
  dir.symlink("sub", "Catalogs/link-to-sub");
  put("empty48", std::vector<uint8_t>(good.begin(), good.begin() + 48));  // not a valid empty one: index 0 count 2

  VirtualTimeBackend backend;
  EventLoop loop(backend);
  std::vector<std::string> added;
  std::vector<uint32_t> reported;
  SetErrorReporter([](void* r, const SError& e) { static_cast<std::vector<uint32_t>*>(r)->push_back(e.code); },
                   &reported);
  bool finished = false, search = false;
  CatalogLoader::Handlers h;
  h.add_row = [&](const StoredName& n, CatalogPtr) { added.push_back(n.text); };
  h.finished = [&](bool s) {
    finished = true;
    search = s;
  };
  CatalogLoader loader(dir.path(), h);
  loader.request_search();
  loop.run_until([&] { return loader.finished(); });
  SetErrorReporter(nullptr, nullptr);
  EXPECT_TRUE(finished);
  // After request_search, the finished handler receives true.
  EXPECT_TRUE(search);
  std::sort(added.begin(), added.end());
  EXPECT_EQ(added, (std::vector<std::string>{"one", "two"}));
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, (std::vector<uint32_t>{65544, 65545, 65546, 65546}));
}

TEST(Loader, CreatesAMissingFolderAndFinishesEmpty) {
  TempDir dir;
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  bool finished = false;
  CatalogLoader::Handlers h;
  h.finished = [&](bool) { finished = true; };
  CatalogLoader loader(dir.path(), h);
  // finished() is still false right after construction, so the folder is created and read on the
  // loop, not in the constructor.
  EXPECT_FALSE(loader.finished());
  loop.run_until([&] { return loader.finished(); });
  EXPECT_TRUE(finished);
  EXPECT_EQ(test::entries_in(dir / "Catalogs"), 0u);
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {

// Progress moves inside one huge folder too, by items, not only when the
// scan enters another folder.
TEST(JobProgress, MovesInsideOneHugeFolder) {
  TempDir dir;
  dir.mkdir("Catalogs");
  dir.mkdir("Flat");
  // Five slices' worth of files sit in one folder, so the item count can change between slices
  // without entering any new folder.
  for (int i = 0; i < 5 * static_cast<int>(kScanSlice); ++i) dir.write("Flat/f" + std::to_string(i), "");
  VirtualTimeBackend backend;
  EventLoop loop(backend);
  CatalogRows rows;
  RefPtr catalogs(open_by_full_path(dir / "Catalogs", 0));
  struct Counter : JobObserver {
    std::vector<uint32_t> items;
    void progress(const ScanProgress& p) override { items.push_back(p.items_found); }
  } counter;
  RefPtr item(open_by_full_path(dir / "Flat", 0));
  CatalogingJob job(rows, catalogs.get(), loop, item.get(), display_name(item.get()), false, counter);
  job.begin();
  while (!job.done()) {
    // Each turn moves the clock 300 ms, so every second turn passes the half-second throttle.
    backend.advance(300);
    loop.run_once(false);
  }
  ASSERT_GE(counter.items.size(), 2u);
  EXPECT_TRUE(std::is_sorted(counter.items.begin(), counter.items.end()));
  // The counts rise from report to report, which shows progress inside the single folder.
  EXPECT_LT(counter.items.front(), counter.items.back());
}

}  // namespace
}  // namespace vh
