// Hidden temporary files published by an exclusive rename.
#include "services/pending_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/error.h"
#include "services/file_system.h"
#include "services/names.h"
#include "services/posix_io.h"

namespace vh {
namespace {

std::atomic<unsigned> g_counter{0};

std::string target_path(const std::string& folder, std::string_view name, uint16_t encoding) {
  if (!is_valid_new_name(name)) ThrowError(err::kInvalidName);
  std::string path = folder;
  if (path.back() != '/') path += '/';
  return path + name_to_file_system(name, encoding);
}

}  // namespace

PendingFile::PendingFile(const ItemRef* folder, const void* data, size_t length) {
  folder_ = checked_ref(folder).path;
  // Hidden names are never listed, so a pending file is never taken for a
  // catalog, not even one left behind by a crash.
  for (int attempt = 0;; ++attempt) {
    char name[96];
    std::snprintf(name, sizeof name, "/.vellumhoard-%d-%u.part", static_cast<int>(getpid()), g_counter++);
    temp_path_ = (folder_ == "/" ? std::string() : folder_) + name;
    int fd = ::open(temp_path_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST && attempt < 100) continue;
      temp_path_.clear();
      ThrowLastOsError();
    }
    try {
      if (length) write_fully(fd, 0, data, length);
      if (fsync(fd) != 0) ThrowLastOsError();
    } catch (...) {
      ::close(fd);
      ::unlink(temp_path_.c_str());
      temp_path_.clear();
      throw;
    }
    if (::close(fd) != 0) {
      int e = errno;
      ::unlink(temp_path_.c_str());
      temp_path_.clear();
      ThrowOsError(e);
    }
    return;
  }
}

PendingFile::~PendingFile() {
  if (!published_ && !temp_path_.empty()) ::unlink(temp_path_.c_str());
}

bool PendingFile::publish(std::string_view name, uint16_t encoding) {
  std::string target = target_path(folder_, name, encoding);
  if (::renameat2(AT_FDCWD, temp_path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS) ThrowLastOsError();
    // A file system without the exclusive rename: a hard link is exclusive
    // too; without links, check and rename.
    if (::link(temp_path_.c_str(), target.c_str()) == 0) {
      ::unlink(temp_path_.c_str());
    } else if (errno == EEXIST) {
      return false;
    } else {
      struct stat st {};
      if (::lstat(target.c_str(), &st) == 0) return false;
      if (::rename(temp_path_.c_str(), target.c_str()) != 0) ThrowLastOsError();
    }
  }
  published_ = true;
  final_path_ = target;
  return true;
}

void PendingFile::publish_replacing(std::string_view name, uint16_t encoding) {
  std::string target = target_path(folder_, name, encoding);
  if (::rename(temp_path_.c_str(), target.c_str()) != 0) ThrowLastOsError();
  published_ = true;
  final_path_ = target;
}

}  // namespace vh
