// Batch Add's snapshot and looks.
#include "engine/batch_add.h"

#include <algorithm>

namespace vh {

bool batch_add_takes(uint32_t kind) { return kind == drive_kind::kCdRom || kind == drive_kind::kRemovable; }

std::optional<VolumeInfo> first_new_volume(const std::vector<VolumeInfo>& snapshot,
                                           const std::vector<VolumeInfo>& fresh) {
  for (const VolumeInfo& v : fresh) {
    if (v.capacity == 0 || !batch_add_takes(v.drive_kind)) continue;
    bool known = std::any_of(snapshot.begin(), snapshot.end(), [&](const VolumeInfo& s) {
      return s.reference == v.reference && s.capacity == v.capacity && s.name == v.name &&
             s.name_encoding == v.name_encoding;
    });
    if (!known) return v;
  }
  return std::nullopt;
}

BatchAddWatcher::BatchAddWatcher() : watch_(make_mount_watch()) {}

std::vector<VolumeInfo> BatchAddWatcher::read_list() {
  // Only the disks Batch Add takes are asked for their sizes.
  return list_volumes_removable_sized();
}

bool BatchAddWatcher::needs_list() {
  // The watch is asked every time, so that a change it reports before the
  // snapshot is read is not taken for a later one.
  bool changed = watch_->changed();
  return !has_snapshot_ || changed || more_waiting_;
}

std::optional<VolumeInfo> BatchAddWatcher::take_list(std::vector<VolumeInfo> fresh) {
  ++lists_read_;
  if (!has_snapshot_) {
    has_snapshot_ = true;
    snapshot_ = std::move(fresh);
    return std::nullopt;
  }
  std::optional<VolumeInfo> found = first_new_volume(snapshot_, fresh);
  more_waiting_ = false;
  if (!found) return std::nullopt;
  // The fresh list without the other new disks becomes the snapshot.
  std::vector<VolumeInfo> next;
  for (const VolumeInfo& v : fresh) {
    bool other_new = v.reference != found->reference && first_new_volume(snapshot_, {v}).has_value();
    if (other_new) more_waiting_ = true;
    else next.push_back(v);
  }
  snapshot_ = std::move(next);
  return found;
}

std::optional<VolumeInfo> BatchAddWatcher::look() {
  if (!needs_list()) return std::nullopt;
  return take_list(read_list());
}

}  // namespace vh
