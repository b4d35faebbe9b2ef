// Watching one folder for changes made by anyone (the catalogs folder: the
// companion or another copy of the program adding, replacing, renaming or
// removing catalog files while the window shows them).
//
// The Linux watch is an inotify descriptor read without blocking, so a look
// costs one system call and never waits. When the folder cannot be watched
// (no inotify, too many watches), every look answers "changed": the caller
// then compares the folder with what it shows each time it looks.
#pragma once

#include <string>

namespace vh {

class FolderWatch {
 public:
  explicit FolderWatch(const std::string& folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // True when something in the folder may have changed since the previous
  // call (or since the watch was made, for the first call). Events are
  // drained: the next call answers for what happens after this one.
  bool changed();
  bool watching() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace vh
