// Folder locks with flock on a hidden file.
#include "services/folder_lock.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "services/error.h"
#include "services/lock_holder.h"

namespace vh {
namespace {

constexpr char kLockName[] = ".vellumhoard.lock";

std::string lock_path(const std::string& folder) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  return path + kLockName;
}

// Read and write for the owner; for the group and others only as far as
// they may write in the folder themselves. In a sticky folder (/tmp)
// everyone may write, but that is no invitation to share a lock with them.
mode_t lock_file_mode(mode_t folder) {
  mode_t mode = S_IRUSR | S_IWUSR;
  if (folder & S_IWGRP) mode |= S_IRGRP | S_IWGRP;
  if ((folder & S_IWOTH) && !(folder & S_ISVTX)) mode |= S_IROTH | S_IWOTH;
  return mode;
}

class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

// Opens the folder's lock file, creating it with the folder's permissions
// when missing (or only when it exists, without `create`). A lock file the
// user cannot write is opened for reading: flock still works on it, byte
// locks do not (`writable` tells). One the user cannot open at all, in a
// folder the user may write in (it was made before the folder was opened to
// others), gives -1: the work goes on without the lock rather than not at
// all. Nothing but a plain file is taken for it: a link in its place is
// refused, not followed.
int open_lock_file(const std::string& folder, bool* writable = nullptr, bool create = true) {
  // The folder itself may be a link to a folder.
  int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) ThrowLastOsErrorAbout(folder);
  FdCloser dir_closer(dir);
  struct stat folder_stat {};
  if (::fstat(dir, &folder_stat) != 0) ThrowLastOsErrorAbout(folder);
  const mode_t mode = lock_file_mode(folder_stat.st_mode);
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int fd = create ? ::openat(dir, kLockName, O_RDWR | O_CREAT | O_EXCL | flags, mode) : -1;
  const bool made = fd >= 0;
  if (made) (void)::fchmod(fd, mode);  // whatever the umask took away
  else fd = ::openat(dir, kLockName, O_RDWR | flags);
  if (writable) *writable = fd >= 0;
  if (fd < 0 && (errno == EACCES || errno == EPERM)) {
    fd = ::openat(dir, kLockName, O_RDONLY | flags);
    if (fd < 0 && (errno == EACCES || errno == EPERM) &&
        ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0)
      return -1;
  }
  if (fd < 0) {
    if (errno == ELOOP) ThrowErrorAbout(err::kExpectedFile, lock_path(folder));
    ThrowLastOsErrorAbout(folder);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    ThrowErrorAbout(err::kExpectedFile, lock_path(folder));
  }
  // The owner keeps it in step with the folder: narrowed when it was made
  // open to everyone, widened when the folder was shared since.
  if (!made && st.st_uid == ::geteuid() && (st.st_mode & 07777) != mode) (void)::fchmod(fd, mode);
  return fd;
}

// The byte of the lock file that stands for a name: FNV-1a picks it, so two
// names sharing one only wait for each other.
struct flock name_range(std::string_view key) {
  uint32_t hash = 2166136261u;
  for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = 1 + (hash & 0x3FFFFFFF);
  range.l_len = 1;
  return range;
}

// The lock file when it exists and can be opened, else -1.
int open_existing_lock_file(const std::string& folder) {
  try {
    return open_lock_file(folder, nullptr, false);
  } catch (const SError&) {
    return -1;
  }
}

}  // namespace

NameLock::NameLock(const std::string& folder, std::string_view key, void (*on_wait)(void*), void* data) {
  bool writable = false;
  fd_ = open_lock_file(folder, &writable);
  if (!writable || fd_ < 0) return;  // no byte locks through a read-only descriptor: runs do not take turns
  struct flock range = name_range(key);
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

std::string name_lock_holder_description(const std::string& folder, std::string_view key) {
  int fd = open_existing_lock_file(folder);
  if (fd < 0) return {};
  FdCloser closer(fd);
  struct flock range = name_range(key);
  if (::fcntl(fd, F_OFD_GETLK, &range) != 0 || range.l_type == F_UNLCK) return {};
  const uint64_t byte = static_cast<uint64_t>(name_range(key).l_start);
  return describe_lock_holder(find_lock_holder(fd, LockSpan{false, byte, byte}));
}

FolderLock::FolderLock(const std::string& folder) {
  fd_ = open_lock_file(folder);
  while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    int e = errno;
    ::close(fd_);
    fd_ = -1;
    ThrowOsErrorAbout(e, folder);
  }
}

std::optional<FolderLock> FolderLock::try_lock(const std::string& folder) {
  int fd = open_lock_file(folder);
  while (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return std::nullopt;
    ThrowOsErrorAbout(e, folder);
  }
  return FolderLock(fd);
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

std::string lock_holder_description(const std::string& folder) {
  int fd = open_existing_lock_file(folder);
  if (fd < 0) return {};
  FdCloser closer(fd);
  // Free when it can be taken; taken this way, it is let go at once.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {};
  return describe_lock_holder(find_lock_holder(fd, LockSpan{true, 0, 0}));
}

}  // namespace vh
