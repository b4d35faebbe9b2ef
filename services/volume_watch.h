// Watching the mount table: whether the mounted volumes may have changed
// since the last look, so that Batch Add reads the volume list (and asks
// every file system for its size) only when a disk came or went, not once a
// second.
//
// The Linux watch keeps /proc/self/mountinfo open; the kernel marks it
// (POLLPRI | POLLERR from poll) whenever a mount or unmount happens in the
// process's mount namespace, and a poll with no timeout costs one system
// call. Tests install a watch of their own.
#pragma once

#include <functional>
#include <memory>

namespace vh {

class MountWatch {
 public:
  virtual ~MountWatch() = default;
  // True when the mount table may have changed since the previous call (or
  // since the watch was made, for the first call).
  virtual bool changed() = 0;
};

// poll() on /proc/self/mountinfo. When the file cannot be opened, every
// call answers true: the list is then read on every look, as without a
// watch.
class LinuxMountWatch : public MountWatch {
 public:
  LinuxMountWatch();
  ~LinuxMountWatch() override;
  LinuxMountWatch(const LinuxMountWatch&) = delete;
  LinuxMountWatch& operator=(const LinuxMountWatch&) = delete;
  bool changed() override;
  bool watching() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// A new watch: the Linux one, unless a test installed a maker.
std::unique_ptr<MountWatch> make_mount_watch();
using MountWatchMaker = std::function<std::unique_ptr<MountWatch>()>;
// An empty maker restores the Linux watch.
void set_mount_watch_maker(MountWatchMaker maker);

}  // namespace vh
