// An exclusive lock on a folder shared by several processes (the catalogs
// folder: the program and any number of command-line runs). Whoever holds
// it may check names and publish files without another process slipping a
// file of the same name in between. The lock is a hidden file in the folder
// locked with flock, so it is released when its holder ends, even by a crash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vh {

class FolderLock {
 public:
  // Waits until the lock is free, then holds it. Raises when the lock file
  // cannot be created (a read-only folder, say).
  explicit FolderLock(const std::string& folder);
  // Holds the lock when it is free; empty while another holds it. Raises as
  // the constructor does.
  static std::optional<FolderLock> try_lock(const std::string& folder);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock& operator=(FolderLock&&) = delete;

 private:
  FolderLock() = default;
  int fd_ = -1;
};

// Who holds the folder's lock now, as a user may be told ("vellumhoard-cli
// (process 4242)"), when that can be known; empty otherwise.
std::string lock_holder_description(const std::string& folder);

// A lock on one name in a folder (a catalog name being catalogued by a
// command-line run), so that two runs making the same catalog take turns.
// It is a byte of the same hidden lock file, locked on its own, so locks on
// other names and the folder lock do not wait for it.
class NameLock {
 public:
  // `key` is the name in a form equal for names that count as the same (the
  // folded name). `on_wait` runs once when the lock is held by another
  // process, before waiting for it.
  NameLock(const std::string& folder, std::string_view key, void (*on_wait)(void*) = nullptr,
           void* data = nullptr);
  ~NameLock();
  NameLock(const NameLock&) = delete;
  NameLock& operator=(const NameLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace vh
