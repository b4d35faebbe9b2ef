// File identities from fstat and stat.
#include "services/file_identity.h"

#include <sys/stat.h>

namespace vh {
namespace {

FileIdentity from_stat(const struct stat& st) {
  FileIdentity id;
  id.device = static_cast<uint64_t>(st.st_dev);
  id.inode = static_cast<uint64_t>(st.st_ino);
  id.size = static_cast<uint64_t>(st.st_size);
  // Seconds and nanoseconds fold into one count: 2 s and 500 ns give 2'000'000'500.
  id.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  id.status_changed_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  return id;
}

}  // namespace

FileIdentity identity_of_fd(int fd) {
  struct stat st {};
  // The zero identity that results reports known() as false.
  if (::fstat(fd, &st) != 0) return {};
  return from_stat(st);
}

std::optional<FileIdentity> identity_at(const std::string& folder, std::string_view file_system_name) {
  std::string path = folder;
  // A single slash is ensured between the folder and the name, so an empty folder gives "/name".
  if (path.empty() || path.back() != '/') path += '/';
  path.append(file_system_name);
  struct stat st {};
  // stat follows links. When the target is missing or the links loop it fails, and lstat then
  // reads the link itself.
  if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return from_stat(st);
}

}  // namespace vh
