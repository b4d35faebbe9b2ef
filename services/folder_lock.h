// An exclusive lock on a folder shared by several processes (the catalogs
// folder: the program and any number of command-line runs). Whoever holds
// it may check names and publish files without another process slipping a
// file of the same name in between. The lock is a hidden file in the folder
// locked with flock, so it is released when its holder ends, even by a crash.
//
// The lock file takes the folder's permissions: only those who may write in
// the folder may open it (and so hold the lock). It is read and written by
// the folder's owner; by its group only when the folder is group-writable
// (a shared folder); by everyone only when the folder is world-writable and
// not sticky. A link in its place is never followed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vh {

class FolderLock {
 public:
  // Waits until the lock is free, then holds it. Raises when the lock file
  // cannot be created (a read-only folder, say). A lock file this user may
  // not open in a folder the user may write in (made before the folder was
  // shared) is no reason to stop: nothing is held then.
  explicit FolderLock(const std::string& folder);
  // Holds the lock when it is free; nothing when another holds it. Raises
  // as the constructor does.
  static std::optional<FolderLock> try_lock(const std::string& folder);
  // The constructor when `wait`, else try_lock.
  static std::optional<FolderLock> acquire(const std::string& folder, bool wait) {
    return wait ? std::optional<FolderLock>(std::in_place, folder) : try_lock(folder);
  }
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Who holds the folder's lock, for a message: "process 1234 (vellumhoard)"
// when that can be known, "another program" when not (a process of another
// user). Empty when the lock is free or cannot be looked at.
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

// Who holds the lock on `key` in the folder, as lock_holder_description
// tells; empty when it is free.
std::string name_lock_holder_description(const std::string& folder, std::string_view key);

}  // namespace vh
