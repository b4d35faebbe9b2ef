// Batch Add's rule for a new disk, and the mount-table watch that keeps the
// once-a-second look cheap (checked against real mounts in a private mount
// namespace when the machine allows one).
#include "engine/batch_add.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "support/temp_tree.h"

namespace vh {
namespace {

VolumeInfo volume(uint32_t reference, const char* name, uint64_t capacity,
                  uint32_t kind = drive_kind::kRemovable) {
  VolumeInfo v;
  v.reference = reference;
  v.name = name;
  v.capacity = capacity;
  v.drive_kind = kind;
  return v;
}

TEST(BatchAddRule, FindsTheFirstDiskThatWasNotThere) {
  const std::vector<VolumeInfo> snapshot = {volume(kVolumeReferenceBase + 1, "System", 500, drive_kind::kFixed),
                                            volume(kVolumeReferenceBase + 2, "PHOTOS", 700)};
  struct Case {
    const char* what;
    std::vector<VolumeInfo> fresh;
    const char* found;  // null: none
  };
  const Case cases[] = {
      {"nothing changed", snapshot, nullptr},
      {"a disk was taken out", {snapshot[0]}, nullptr},
      {"a new USB stick", {snapshot[0], snapshot[1], volume(kVolumeReferenceBase + 3, "STICK", 64)}, "STICK"},
      {"a drive without a disk", {snapshot[0], volume(kVolumeReferenceBase + 3, "EMPTY", 0)}, nullptr},
      {"another disk in the same drive, same name, other size",
       {snapshot[0], volume(kVolumeReferenceBase + 2, "PHOTOS", 650)},
       "PHOTOS"},
      {"another label in the same drive", {snapshot[0], volume(kVolumeReferenceBase + 2, "photos", 700)}, "photos"},
      {"the same disk in another drive", {snapshot[0], volume(kVolumeReferenceBase + 4, "PHOTOS", 700)}, "PHOTOS"},
      {"two new disks: the first in list order (the other waits for the next look)",
       {volume(kVolumeReferenceBase + 5, "FIRST", 10, drive_kind::kCdRom), volume(kVolumeReferenceBase + 6, "SECOND", 10)},
       "FIRST"},
      {"a fixed disk or a network share is not taken",
       {volume(kVolumeReferenceBase + 7, "Data", 10, drive_kind::kFixed),
        volume(kVolumeReferenceBase + 8, "share", 10, drive_kind::kNetwork)},
       nullptr},
  };
  for (const Case& c : cases) {
    std::optional<VolumeInfo> found = first_new_volume(snapshot, c.fresh);
    if (c.found) {
      ASSERT_TRUE(found) << c.what;
      EXPECT_EQ(found->name, c.found) << c.what;
    } else {
      EXPECT_FALSE(found) << c.what << ": " << found->name;
    }
  }
}

// A watch the test tells when the mount table changed.
struct ToldWatch : MountWatch {
  static inline bool change = false;
  bool changed() override { return std::exchange(change, false); }
};

TEST(BatchAddWatcher, ReadsTheListOnlyOnAChangeOrWhenDisksAreWaiting) {
  FakeVolumeSource fake;
  fake.volumes = {{"/media/u/OLD", "/dev/sdb1", "vfat", "OLD", drive_kind::kRemovable, 100, 0}};
  set_volume_source(&fake);
  set_mount_watch_maker([] { return std::make_unique<ToldWatch>(); });
  BatchAddWatcher watcher;
  EXPECT_EQ(watcher.lists_read(), 0u);
  EXPECT_TRUE(watcher.needs_list());
  // The first list is the snapshot: the disk there then is no new disk.
  EXPECT_FALSE(watcher.take_list(BatchAddWatcher::read_list()));
  EXPECT_TRUE(watcher.has_snapshot());
  EXPECT_EQ(watcher.lists_read(), 1u);
  EXPECT_FALSE(watcher.look());
  EXPECT_EQ(watcher.lists_read(), 1u) << "read with nothing changed";
  // Two disks at once, one mount-table change: one per look, the second
  // without a further change.
  fake.volumes.push_back({"/media/u/ONE", "/dev/sdc1", "vfat", "ONE", drive_kind::kRemovable, 100, 0});
  fake.volumes.push_back({"/media/u/TWO", "/dev/sdc2", "vfat", "TWO", drive_kind::kRemovable, 100, 0});
  ToldWatch::change = true;
  std::optional<VolumeInfo> first = watcher.look();
  std::optional<VolumeInfo> second = watcher.look();
  std::optional<VolumeInfo> third = watcher.look();
  set_mount_watch_maker(nullptr);
  set_volume_source(nullptr);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->name, "ONE");
  EXPECT_EQ(second->name, "TWO");
  EXPECT_FALSE(third);
  EXPECT_EQ(watcher.lists_read(), 3u);
  EXPECT_EQ(watcher.snapshot().size(), 3u);
}

// A mount in a private mount namespace must be seen by the watch, once.
// Runs in a child process; its exit code says which check failed.
int watch_in_private_namespace(const std::string& folder) {
  if (unshare(CLONE_NEWNS) != 0) return 100;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 100;
  LinuxMountWatch watch;
  if (!watch.watching()) return 1;
  if (watch.changed()) return 2;  // nothing happened yet
  if (mount("none", folder.c_str(), "tmpfs", 0, nullptr) != 0) return 100;
  if (!watch.changed()) return 3;  // the mount is seen
  if (watch.changed()) return 4;   // and only once
  if (umount(folder.c_str()) != 0) return 100;
  if (!watch.changed()) return 5;  // the unmount too
  return 0;
}

TEST(MountWatch, SeesAMountOnceAndNothingElse) {
  test::TempDir dir;
  dir.mkdir("point");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(watch_in_private_namespace(dir / "point"));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "check that failed";
}

}  // namespace
}  // namespace vh
