// Batch Add's look at the mounted volumes: the snapshot of the volumes there
// when it started (or when it last found a disk), and each look for a disk
// that was not there. Looks cost one poll() of the mount table unless a
// disk came or went; only then is the volume list read.
//
// Reading the list asks each removable disk for its size, which waits for
// the disk: the application reads it in a background task (read_list may
// run on any thread) and hands the list over (take_list) on the loop's
// thread.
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
  // Makes the watch; the first list taken is the snapshot (the watch is
  // made first, so nothing that happens meanwhile is missed).
  BatchAddWatcher();
  // Whether this look must read the volume list: there is no snapshot yet,
  // the mount table may have changed (the watch forgets a change once it
  // told it), or disks were left for this look.
  bool needs_list();
  // The volume list a look reads; any thread.
  static std::vector<VolumeInfo> read_list();
  // A list read for a look: the first becomes the snapshot; later ones
  // give the new disk, when there is one.
  std::optional<VolumeInfo> take_list(std::vector<VolumeInfo> fresh);
  // One whole look on this thread: the new disk, when there is one.
  std::optional<VolumeInfo> look();
  bool has_snapshot() const { return has_snapshot_; }
  const std::vector<VolumeInfo>& snapshot() const { return snapshot_; }
  // How many lists were taken (the snapshot included).
  size_t lists_read() const { return lists_read_; }

 private:
  std::unique_ptr<MountWatch> watch_;
  bool has_snapshot_ = false;
  std::vector<VolumeInfo> snapshot_;
  // New disks were left for the next look: it reads the list even when the
  // mount table did not change.
  bool more_waiting_ = false;
  size_t lists_read_ = 0;
};

}  // namespace vh
