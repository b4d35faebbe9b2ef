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

BatchAddWatcher::BatchAddWatcher() : watch_(make_mount_watch()) { snapshot_ = read_list(); }

std::vector<VolumeInfo> BatchAddWatcher::read_list() {
  ++lists_read_;
  // Only the disks Batch Add takes are asked for their sizes.
  return list_volumes_removable_sized();
}

std::optional<VolumeInfo> BatchAddWatcher::look() {
  bool changed = watch_->changed();
  if (!changed && !more_waiting_) return std::nullopt;
  std::vector<VolumeInfo> fresh = read_list();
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

}  // namespace vh
