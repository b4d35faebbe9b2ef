// Mounted volumes: the list, their names and kinds, the references that name
// them for the rest of the run, and ejecting.
//
// The list comes from a volume source: the real one reads the mount table,
// the fake one (for tests) stands folders under a temporary directory in for
// mounted disks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vh {

// Drive kinds.
namespace drive_kind {
inline constexpr uint32_t kRamDisk = 0x100;
inline constexpr uint32_t kNetwork = 0x200;
inline constexpr uint32_t kRemovable = 0x300;
inline constexpr uint32_t kFixed = 0x400;
inline constexpr uint32_t kCdRom = 0x500;
}  // namespace drive_kind

inline constexpr uint32_t kVolumeReferenceBase = 0xFFFFFF00;

struct VolumeInfo {
  uint64_t capacity = 0;
  uint64_t used = 0;
  uint32_t drive_kind = 0;
  std::string name;  // stored form (see names.h)
  uint16_t name_encoding = 0;
  uint32_t reference = 0;  // 0xFFFFFF00 + slot
  std::string mount_point;
  std::string device;  // block device, or empty
};

// A mounted volume as its source reports it (before references are given).
struct MountedVolume {
  std::string mount_point;
  std::string device;
  std::string fs_type;
  std::string label;  // raw bytes, may be empty
  uint32_t drive_kind = 0;
  uint64_t capacity = 0;
  uint64_t used = 0;
};

// Where the kernel lists the mounts of this process.
inline constexpr const char* kMountTable = "/proc/self/mountinfo";

class VolumeSource {
 public:
  virtual ~VolumeSource() = default;
  // With `capacities`, capacity and used are filled in (which asks every
  // file system, a network one perhaps slowly); without, they are 0.
  virtual std::vector<MountedVolume> mounted(bool capacities) = 0;
  // Unmounts and ejects a CD-ROM or removable volume; does nothing for
  // others. Raises on failure.
  virtual void eject(const MountedVolume& volume) = 0;
  // Whether eject may run on another thread (it touches nothing shared).
  virtual bool ejects_in_background() const { return false; }
  // Fills in capacity and used of one volume listed without them.
  virtual void fill_capacity(MountedVolume&) {}
};

// Reads /proc/self/mountinfo, /dev/disk/by-label, /sys/class/block, statvfs.
class LinuxVolumeSource : public VolumeSource {
 public:
  std::vector<MountedVolume> mounted(bool capacities) override;
  void eject(const MountedVolume& volume) override;
  bool ejects_in_background() const override { return true; }
  void fill_capacity(MountedVolume& volume) override;
};

// Volumes as folders chosen by a test; ejecting records the mount point and
// takes the volume off the list.
class FakeVolumeSource : public VolumeSource {
 public:
  std::vector<MountedVolume> volumes;
  std::vector<std::string> ejected;
  std::vector<MountedVolume> mounted(bool) override { return volumes; }
  void eject(const MountedVolume& volume) override;
};

// The source in use is the Linux one unless a test installs another; null
// restores the Linux one.
void set_volume_source(VolumeSource* source);

// Parses the text of /proc/self/mountinfo into the volumes worth listing.
std::vector<MountedVolume> parse_mountinfo(const std::string& text);

// The lists may be read on any thread: asking a file system for its size
// waits for it, so windows read them in background tasks.
// The volumes with their capacities (for showing them).
std::vector<VolumeInfo> list_volumes();
// The same list with capacities for CD-ROM and removable volumes only: no
// other file system is asked (a network one may not answer for minutes).
std::vector<VolumeInfo> list_volumes_removable_sized();
// Names, kinds and mount points alone (capacities 0): no file system is
// asked anything, only the mount table read.
std::vector<VolumeInfo> list_volumes_unsized();
// The mount point that a volume reference names, when it was listed.
std::optional<std::string> volume_mount_point(uint32_t reference);
// The volume whose mount point is exactly `path`.
std::optional<VolumeInfo> volume_at(const std::string& path);
// The volume that holds `path` (the longest mount point above it).
std::optional<VolumeInfo> volume_holding(const std::string& path);
void eject_volume(uint32_t reference);
void eject_volume_of_path(const std::string& path);
// Ejects the volume holding `path` without waiting: unmounting and powering
// off can take seconds, and the windows must not freeze meanwhile. Failures
// are ignored (the disk stays where it is).
void eject_volume_of_path_later(const std::string& path);
// Waits for the ejects started in the background (before the process ends).
void wait_for_background_ejects();

}  // namespace vh
