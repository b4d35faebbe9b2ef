// The file an export writes, opened before the first line and written piece
// by piece, so an export may run in slices between turns of the event loop.
//
// A plain file is replaced in one step when the export is committed: until
// then it keeps its old contents, and an export given up (or failing) leaves
// it untouched. A link is written through to its target and keeps it
// (except a link another user made in a shared folder such as /tmp, which
// is refused as the kernel's protected_symlinks rule would refuse it); a
// device, pipe or socket is written into, never replaced; "-" is standard
// output. Nothing is ever written into `protected_folder` (the catalogs
// folder: a text file there would be taken for a damaged catalog, or
// replace one).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vh {

class PendingFile;

class ExportFile {
 public:
  // Raises when the file cannot be written (a folder, a missing or
  // read-only folder, the catalogs folder, a link that may not be
  // followed). A pipe is opened for writing once a program reads from it:
  // with `wait_for_reader` false (a program whose windows must go on
  // answering), a pipe nobody reads from raises at once instead.
  ExportFile(const std::string& path, const std::string& protected_folder = {}, bool wait_for_reader = true);
  // Without commit(), whatever was written is thrown away.
  ~ExportFile();
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  void append(std::string_view chunk);
  // Flushes the text and gives the file its name.
  void commit();
  // The path written to, links resolved.
  const std::string& target() const { return target_; }

 private:
  std::string target_;
  std::string name_;  // of a plain file, in its folder
  unsigned mode_ = 0;
  bool keep_mode_ = false;
  int fd_ = -1;  // a device, a pipe, a socket or standard output
  bool own_fd_ = false;
  std::unique_ptr<PendingFile> pending_;
  bool committed_ = false;
};

}  // namespace vh
