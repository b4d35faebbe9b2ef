// An exclusive lock on a folder shared by several processes (the catalogs
// folder: the program and any number of command-line runs). Whoever holds
// it may check names and publish files without another process slipping a
// file of the same name in between. The lock is a hidden file in the folder
// locked with flock, so it is released when its holder ends, even by a crash.
#pragma once

#include <string>

namespace vh {

class FolderLock {
 public:
  // Waits until the lock is free, then holds it. Raises when the lock file
  // cannot be created (a read-only folder, say).
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace vh
