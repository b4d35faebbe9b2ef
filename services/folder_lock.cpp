// Folder locks with flock on a hidden file.
#include "services/folder_lock.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/error.h"

namespace vh {
namespace {

// The lock file is shared by every user who may write in the folder, so it
// is made writable for all of them whatever the umask. A lock file another
// user made without that is opened for reading: flock still works on it,
// byte locks do not (`writable` tells).
int open_lock_file(const std::string& folder, bool* writable = nullptr) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += ".vellumhoard.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd >= 0) (void)fchmod(fd, 0666);
  else fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (writable) *writable = fd >= 0;
  if (fd < 0 && (errno == EACCES || errno == EPERM)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) ThrowLastOsErrorAbout(folder);
  return fd;
}

}  // namespace

NameLock::NameLock(const std::string& folder, std::string_view key, void (*on_wait)(void*), void* data) {
  bool writable = false;
  fd_ = open_lock_file(folder, &writable);
  if (!writable) return;  // no byte locks through a read-only descriptor: runs do not take turns
  // FNV-1a picks the byte; two names sharing one only wait for each other.
  uint32_t hash = 2166136261u;
  for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = 1 + (hash & 0x3FFFFFFF);
  range.l_len = 1;
  if (::fcntl(fd_, F_OFD_SETLK, &range) == 0) return;
  if (on_wait) on_wait(data);
  while (::fcntl(fd_, F_OFD_SETLKW, &range) != 0) {
    if (errno == EINTR) continue;
    int e = errno;
    ::close(fd_);
    fd_ = -1;
    ThrowOsErrorAbout(e, folder);
  }
}

NameLock::~NameLock() {
  if (fd_ >= 0) ::close(fd_);
}

FolderLock::FolderLock(const std::string& folder) {
  fd_ = open_lock_file(folder);
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    int e = errno;
    ::close(fd_);
    fd_ = -1;
    ThrowOsErrorAbout(e, folder);
  }
}

std::optional<FolderLock> FolderLock::try_lock(const std::string& folder) {
  FolderLock lock;
  lock.fd_ = open_lock_file(folder);
  while (::flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return std::nullopt;
    ThrowLastOsErrorAbout(folder);
  }
  return lock;
}

std::string lock_holder_description(const std::string&) { return {}; }

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vh
