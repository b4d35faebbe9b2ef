// A file written completely before it gets its real name, then given that
// name in one step. Whoever reads the folder sees either the whole file or
// nothing: a write that fails part-way (a full disk, an I/O error) leaves no
// file behind, and neither does a crash, since the data is written into an
// unnamed file of the folder that only gets a name once it is complete (on
// file systems without unnamed files, a hidden temporary name is used, and
// remove_stale_pending_files clears those left by a crash).
//
// Publishing also flushes the folder, so a name reported as written
// survives a power cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/file_identity.h"

namespace vh {

struct ItemRef;

class PendingFile {
 public:
  // Writes and flushes the data into a new unnamed (or hidden) file in the
  // folder. Raises on failure, removing what was written.
  PendingFile(const ItemRef* folder, const void* data, size_t length);
  // An empty pending file, written piece by piece with append(), then
  // flushed with finish() before it is published.
  explicit PendingFile(const ItemRef* folder);
  ~PendingFile();
  void append(const void* data, size_t length);
  void finish();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // The permission bits the file gets (before it is published).
  void set_mode(unsigned mode);
  // Gives the file its name. False when an item of that name exists (the
  // file stays pending, so another name can be tried); other failures raise.
  // An invalid name raises err::kInvalidName.
  bool publish(std::string_view name, uint16_t encoding);
  // Gives the file its name, replacing an existing file of that name in one
  // step. `name` is a file-system name (not checked against the name rules).
  void publish_replacing(std::string_view file_system_name);
  // The file's identity as written (publishing keeps it: a link or a
  // rename changes neither its inode, nor its size, nor its times).
  FileIdentity identity() const { return identity_of_fd(fd_); }

 private:
  void open_in(const ItemRef* folder);
  void fail_and_clean();
  bool link_as(const std::string& target);
  void flush_folder() const;

  std::string folder_;
  std::string temp_path_;  // when the file has a hidden name
  int fd_ = -1;
  uint64_t written_ = 0;
  bool published_ = false;
};

// Removes hidden temporary files that processes which no longer run left in
// the folder: plain files of ours named exactly as pending files are, never
// anything else. Returns how many were removed.
size_t remove_stale_pending_files(const std::string& folder);

}  // namespace vh
