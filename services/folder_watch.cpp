// The folder watch on inotify.
#include "services/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace vh {

namespace {
// Everything that can change which files the folder holds or what they hold.
constexpr uint32_t kWatched = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY |
                              IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
}  // namespace

FolderWatch::FolderWatch(const std::string& folder) {
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  if (::inotify_add_watch(fd_, folder.c_str(), kWatched | IN_ONLYDIR) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderWatch::changed() {
  if (fd_ < 0) return true;
  bool any = false;
  alignas(inotify_event) char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      any = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN: drained. Any other failure is taken as a change, so the
    // caller looks at the folder itself.
    if (n < 0 && errno != EAGAIN) return true;
    return any;
  }
}

}  // namespace vh
