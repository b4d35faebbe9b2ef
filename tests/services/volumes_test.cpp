// The volume list from the mount table, fake volumes, ejecting, launching.
#include "services/volumes.h"

#include <gtest/gtest.h>

#include "services/error.h"
#include "services/file_system.h"
#include "services/launcher.h"
#include "support/temp_tree.h"

namespace vh {
namespace {

TEST(MountTable, KeepsDisksAndNetworkSharesOnly) {
  // Lines follow the Linux mountinfo layout: mount point in the fifth field with octal escapes
  // such as \040 for a space, and the file system type and source after the "-" separator.
  const std::string text =
      "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
      "25 1 0:5 / /dev rw - devtmpfs udev rw\n"
      "28 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "30 28 8:17 / /media/me/USB\\040STICK rw - vfat /dev/sdb1 rw\n"
      "31 28 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro\n"
      "32 28 0:50 / /mnt/share rw - nfs4 server:/export rw\n"
      "33 28 8:1 /home/me/x /mnt/bind rw - ext4 /dev/sda1 rw\n"
      "34 28 0:60 / /run/user/0 rw - tmpfs tmpfs rw\n"
      "35 28 8:2 / /data rw - xfs /dev/sda2 rw\n"
      "36 28 8:3 / /data rw - xfs /dev/sda3 rw\n"
      "37 28 0:61 / /mnt/remote rw - fuse.sshfs me@host:/ rw\n"
      "garbage line\n";
  std::vector<MountedVolume> v = parse_mountinfo(text);
  // Six lines survive: the proc, devtmpfs and tmpfs mounts, the bind mount whose root is
  // /home/me/x, the hidden /data mount and the garbage line are dropped.
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0].mount_point, "/");
  EXPECT_EQ(v[0].drive_kind, drive_kind::kFixed);
  EXPECT_EQ(v[1].mount_point, "/media/me/USB STICK");
  EXPECT_EQ(v[1].drive_kind, drive_kind::kRemovable);
  EXPECT_EQ(v[2].drive_kind, drive_kind::kCdRom);
  EXPECT_EQ(v[3].drive_kind, drive_kind::kNetwork);
  EXPECT_EQ(v[4].mount_point, "/data");
  EXPECT_EQ(v[4].device, "/dev/sda3");  // the later mount hides the earlier
  // Network shares are kept for nfs4 and for fuse.sshfs alike.
  EXPECT_EQ(v[5].drive_kind, drive_kind::kNetwork);
}

class FakeVolumes : public ::testing::Test {
 protected:
  test::TempDir dir;
  FakeVolumeSource fake;
  void SetUp() override {
    dir.mkdir("cd");
    dir.mkdir("usb");
    dir.mkdir("disk");
    // Three fake volumes in temporary folders: a labelled CD, an unlabelled removable disk and a
    // fixed disk whose label is UTF-8.
    fake.volumes = {{dir / "cd", "/dev/sr0", "iso9660", "PHOTOS 2003", drive_kind::kCdRom, 700u << 20, 650u << 20},
                    {dir / "usb", "/dev/sdb1", "vfat", "", drive_kind::kRemovable, 1u << 30, 1u << 20},
                    {dir / "disk", "/dev/sda2", "ext4", "\xC3\x84pfel", drive_kind::kFixed, 0, 0}};
    // The fake replaces the real source until TearDown clears it, so each test starts from the
    // same three volumes.
    set_volume_source(&fake);
  }
  void TearDown() override { set_volume_source(nullptr); }
};

TEST_F(FakeVolumes, NamesKindsAndStableReferences) {
  std::vector<VolumeInfo> v = list_volumes();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].name, "PHOTOS 2003");
  EXPECT_EQ(v[1].name, "usb");  // no label: the mount point's last name
  // The UTF-8 label is given in Windows-1252 with encoding 0, since that set holds its character.
  EXPECT_EQ(v[2].name, "\xC4pfel");
  EXPECT_EQ(v[2].name_encoding, 0);
  EXPECT_EQ(v[0].capacity, 700u << 20);
  EXPECT_GT(v[0].reference, kVolumeReferenceBase);
  EXPECT_NE(v[0].reference, v[1].reference);
  // References come after kVolumeReferenceBase, differ per volume, and a second listing returns
  // the same ones.
  EXPECT_EQ(list_volumes()[1].reference, v[1].reference);  // the same for the whole run
  EXPECT_EQ(volume_mount_point(v[1].reference), dir / "usb");

  // A volume root's display name is the volume's name, and it can be a base.
  RefPtr cd(open_by_full_path(dir / "cd", 0));
  EXPECT_EQ(display_name(cd.get()).text, "PHOTOS 2003");
  EXPECT_EQ(ref_icon_id(cd.get()), 63);
  dir.write("usb/file.txt", "x");
  // A volume reference serves as a base, so open_file resolves the name under that volume's mount
  // point.
  RefPtr f(open_file(Base::volume(v[1].reference), {}, "file.txt", 0, 0));
  EXPECT_EQ(f->path, dir / "usb/file.txt");
}

TEST_F(FakeVolumes, EjectsOnlyCdsAndRemovableDisks) {
  std::vector<VolumeInfo> v = list_volumes();
  // fake.ejected records each mount point the source was asked to eject.
  eject_volume(v[2].reference);  // fixed: nothing happens
  EXPECT_TRUE(fake.ejected.empty());
  eject_volume_of_path(dir / "usb/some/file");
  EXPECT_EQ(fake.ejected, std::vector<std::string>{dir / "usb"});
  // After ejecting, the removable volume is gone from the list.
  EXPECT_EQ(list_volumes().size(), 2u);
}

TEST(Launcher, OpensItemsFoldersAndAddresses) {
  FakeLauncher fake;
  set_launcher(&fake);
  test::TempDir dir;
  dir.write("doc.txt", "x");
  RefPtr doc(open_by_full_path(dir / "doc.txt", 0));
  open_item_in_shell(doc.get());
  show_item_folder_in_shell(doc.get());
  open_address_in_shell(std::string(1023, 'a'));
  // An address of 1023 bytes is opened but one of 1024 throws and is not recorded.
  EXPECT_THROW(open_address_in_shell(std::string(1024, 'a')), SError);
  set_launcher(nullptr);
  ASSERT_EQ(fake.opened.size(), 3u);
  EXPECT_EQ(fake.opened[0], dir / "doc.txt");
  // Showing an item's folder opens the folder that holds it.
  EXPECT_EQ(fake.opened[1], dir.path());
  EXPECT_EQ(fake.opened[2].size(), 1023u);
}

// A source that gives sizes only when asked, and counts whom it asked.
class SizingSource : public VolumeSource {
 public:
  std::vector<MountedVolume> volumes;
  std::vector<std::string> sized;
  // Capacities are filled only when asked, and each fill is recorded in sized.
  std::vector<MountedVolume> mounted(bool capacities) override {
    std::vector<MountedVolume> out = volumes;
    for (MountedVolume& v : out)
      if (capacities) fill_capacity(v);
    return out;
  }
  void eject(const MountedVolume&) override {}
  void fill_capacity(MountedVolume& v) override {
    sized.push_back(v.mount_point);
    v.capacity = 1000;
  }
};

TEST(Volumes, OnlyRemovableDisksAreAskedForTheirSizeWhenOnlyTheyCount) {
  SizingSource s;
  s.volumes = {{"/", "/dev/sda1", "ext4", "", drive_kind::kFixed, 0, 0},
               {"/mnt/share", "server:/x", "nfs", "", drive_kind::kNetwork, 0, 0},
               {"/media/u/STICK", "/dev/sdb1", "vfat", "STICK", drive_kind::kRemovable, 0, 0},
               {"/media/u/CD", "/dev/sr0", "iso9660", "CD", drive_kind::kCdRom, 0, 0}};
  set_volume_source(&s);
  std::vector<VolumeInfo> list = list_volumes_removable_sized();
  set_volume_source(nullptr);
  // Only the removable disk and the CD were sized, in list order; fixed and network volumes keep
  // capacity 0.
  EXPECT_EQ(s.sized, (std::vector<std::string>{"/media/u/STICK", "/media/u/CD"}));
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1].capacity, 0u);
  EXPECT_EQ(list[2].capacity, 1000u);
}

}  // namespace
}  // namespace vh
