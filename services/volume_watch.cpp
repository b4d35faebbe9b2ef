// The mount-table watch.
#include "services/volume_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace vh {

namespace {
MountWatchMaker& maker() {
  static MountWatchMaker m;
  return m;
}
}  // namespace

LinuxMountWatch::LinuxMountWatch() { fd_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC); }

LinuxMountWatch::~LinuxMountWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool LinuxMountWatch::changed() {
  if (fd_ < 0) return true;
  pollfd p{fd_, POLLPRI, 0};
  int r;
  do {
    r = ::poll(&p, 1, 0);
  } while (r < 0 && errno == EINTR);
  // The kernel clears the mark as it reports it: the next poll answers for
  // what happens after this one. A failing poll is taken as a change.
  if (r < 0) return true;
  return (p.revents & (POLLPRI | POLLERR)) != 0;
}

std::unique_ptr<MountWatch> make_mount_watch() {
  if (maker()) return maker()();
  return std::make_unique<LinuxMountWatch>();
}

void set_mount_watch_maker(MountWatchMaker m) { maker() = std::move(m); }

}  // namespace vh
