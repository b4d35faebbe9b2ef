// Unnamed files linked in when complete, or hidden temporary files published
// by an exclusive rename.
#include "services/pending_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "services/error.h"
#include "services/file_system.h"
#include "services/names.h"
#include "services/posix_io.h"

namespace vh {
namespace {

std::atomic<unsigned> g_counter{0};
constexpr char kTempPrefix[] = ".vellumhoard-";
constexpr char kTempSuffix[] = ".part";

std::string in_folder(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path.append(name);
  return path;
}

std::string target_path(const std::string& folder, std::string_view name, uint16_t encoding) {
  if (!is_valid_new_name(name)) ThrowError(err::kInvalidName);
  return in_folder(folder, name_to_file_system(name, encoding));
}

// A hidden name that no other writer uses: the process number keeps
// processes apart, the counter keeps files of one process apart.
std::string temp_name() {
  char name[96];
  std::snprintf(name, sizeof name, "%s%d-%u%s", kTempPrefix, static_cast<int>(getpid()), g_counter++, kTempSuffix);
  return name;
}

// Links the open file under `target`: false when that name exists.
bool link_fd(int fd, const std::string& target) {
  char proc[64];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, proc, AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  ThrowLastOsErrorAbout(target);
}

}  // namespace

void PendingFile::open_in(const ItemRef* folder) {
  folder_ = checked_ref(folder).path;
  fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ >= 0) return;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) ThrowLastOsErrorAbout(folder_);
  // No unnamed files here: a hidden name, never listed, so a pending file
  // is never taken for a catalog.
  for (int attempt = 0;; ++attempt) {
    temp_path_ = in_folder(folder_, temp_name());
    fd_ = ::open(temp_path_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    int e = errno;
    temp_path_.clear();
    if (e == EEXIST && attempt < 100) continue;
    ThrowOsErrorAbout(e, folder_);
  }
}

// Removes what was written and raises the error in flight again.
void PendingFile::fail_and_clean() {
  ::close(fd_);
  fd_ = -1;
  if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
  temp_path_.clear();
  rethrow_about(folder_);
}

PendingFile::PendingFile(const ItemRef* folder) { open_in(folder); }

PendingFile::PendingFile(const ItemRef* folder, const void* data, size_t length) {
  open_in(folder);
  append(data, length);
  finish();
}

void PendingFile::append(const void* data, size_t length) {
  if (fd_ < 0 || published_) ThrowError(err::kProtocolBreach);
  try {
    if (length) write_fully(fd_, written_, data, length);
    written_ += length;
  } catch (...) {
    fail_and_clean();
  }
}

void PendingFile::finish() {
  if (fd_ < 0) ThrowError(err::kProtocolBreach);
  if (fsync(fd_) != 0) {
    try {
      ThrowLastOsError();
    } catch (...) {
      fail_and_clean();
    }
  }
}

PendingFile::~PendingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!published_ && !temp_path_.empty()) ::unlink(temp_path_.c_str());
}

void PendingFile::set_mode(unsigned mode) {
  if (fd_ >= 0) (void)fchmod(fd_, static_cast<mode_t>(mode & 07777));
}

bool PendingFile::link_as(const std::string& target) {
  if (temp_path_.empty()) {
    if (!link_fd(fd_, target)) return false;
  } else if (::renameat2(AT_FDCWD, temp_path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS) ThrowLastOsErrorAbout(target);
    // A file system without the exclusive rename: a hard link is exclusive
    // too; without links, check and rename.
    if (::link(temp_path_.c_str(), target.c_str()) == 0) {
      ::unlink(temp_path_.c_str());
    } else if (errno == EEXIST) {
      return false;
    } else {
      struct stat st {};
      if (::lstat(target.c_str(), &st) == 0) return false;
      if (::rename(temp_path_.c_str(), target.c_str()) != 0) ThrowLastOsErrorAbout(target);
    }
    temp_path_.clear();
  }
  return true;
}

void PendingFile::flush_folder() const {
  int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  (void)fsync(dir);
  ::close(dir);
}

bool PendingFile::publish(std::string_view name, uint16_t encoding) {
  if (published_) ThrowError(err::kProtocolBreach);
  std::string target = target_path(folder_, name, encoding);
  if (!link_as(target)) return false;
  published_ = true;
  flush_folder();
  return true;
}

void PendingFile::publish_replacing(std::string_view file_system_name) {
  if (published_) ThrowError(err::kProtocolBreach);
  std::string target = in_folder(folder_, file_system_name);
  if (temp_path_.empty()) {
    // An unnamed file cannot take the place of another directly: it gets a
    // hidden name first, then replaces the target in one rename.
    for (int attempt = 0;; ++attempt) {
      std::string hidden = in_folder(folder_, temp_name());
      if (link_fd(fd_, hidden)) {
        temp_path_ = hidden;
        break;
      }
      if (attempt >= 100) ThrowErrorAbout(err::kAlreadyExists, hidden);
    }
  }
  if (::rename(temp_path_.c_str(), target.c_str()) != 0) ThrowLastOsErrorAbout(target);
  temp_path_.clear();
  published_ = true;
  flush_folder();
}

namespace {

// A number of one to nine digits at the start of `text`, taken off it.
std::optional<long> take_number(std::string_view& text) {
  size_t n = 0;
  while (n < text.size() && n < 10 && text[n] >= '0' && text[n] <= '9') ++n;
  if (n == 0 || n > 9) return std::nullopt;
  long value = std::strtol(std::string(text.substr(0, n)).c_str(), nullptr, 10);
  text.remove_prefix(n);
  return value;
}

// The process of a name temp_name() made (".vellumhoard-PID-N.part"
// exactly), or nothing for any other name.
std::optional<long> writer_of(std::string_view name) {
  const size_t prefix = sizeof kTempPrefix - 1, suffix = sizeof kTempSuffix - 1;
  if (name.size() <= prefix + suffix || name.substr(0, prefix) != kTempPrefix ||
      name.substr(name.size() - suffix) != kTempSuffix)
    return std::nullopt;
  std::string_view middle = name.substr(prefix, name.size() - prefix - suffix);
  std::optional<long> pid = take_number(middle);
  if (!pid || *pid <= 0 || middle.empty() || middle[0] != '-') return std::nullopt;
  middle.remove_prefix(1);
  if (!take_number(middle) || !middle.empty()) return std::nullopt;
  return pid;
}

}  // namespace

size_t remove_stale_pending_files(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  size_t removed = 0;
  while (dirent* entry = ::readdir(dir)) {
    std::optional<long> pid = writer_of(entry->d_name);
    if (!pid) continue;
    // Files of running processes are still being written.
    if (::kill(static_cast<pid_t>(*pid), 0) == 0 || errno == EPERM) continue;
    // Only our own leftovers: plain files of ours, never a link, a folder or
    // another user's file that happens to have such a name.
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace vh
