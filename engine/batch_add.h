// Batch Add's look at the mounted volumes: the snapshot of the volumes there
// when it started (or when it last found a disk), and each look for a disk
// that was not there. Looks cost one poll() of the mount table unless a
// disk came or went; only then is the volume list read.
//
// A new disk is the first volume of a fresh list that can be taken out (a
// CD or DVD, a USB stick, a memory card), holds something (capacity above
// 0) and has no entry in the snapshot with the same reference, capacity and
// name. When one is found the fresh list becomes the snapshot, so the disk
// just catalogued and ejected is not catalogued again when it comes back
// with no other disk in between (nor a disk that would not eject). Disks
// that came within the same look (two sticks plugged in together, or the
// partitions of one disk) stay out of the snapshot and are taken one per
// look after it, so none of them is left out.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "services/volume_watch.h"
#include "services/volumes.h"

namespace vh {

// Whether Batch Add catalogues disks of this drive kind.
bool batch_add_takes(uint32_t drive_kind);

// The first volume of `fresh` that is new against `snapshot`, or none.
std::optional<VolumeInfo> first_new_volume(const std::vector<VolumeInfo>& snapshot,
                                           const std::vector<VolumeInfo>& fresh);

class BatchAddWatcher {
 public:
  // Takes the snapshot (the watch is made first, so nothing that happens
  // meanwhile is missed).
  BatchAddWatcher();
  // One look: the new disk, when there is one.
  std::optional<VolumeInfo> look();
  const std::vector<VolumeInfo>& snapshot() const { return snapshot_; }
  // How many times the volume list was read (the snapshot included).
  size_t lists_read() const { return lists_read_; }

 private:
  std::vector<VolumeInfo> read_list();

  std::unique_ptr<MountWatch> watch_;
  std::vector<VolumeInfo> snapshot_;
  // New disks were left for the next look: it reads the list even when the
  // mount table did not change.
  bool more_waiting_ = false;
  size_t lists_read_ = 0;
};

}  // namespace vh
