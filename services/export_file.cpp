// The export's file: its safety checks, written in pieces, published whole.
#include "services/export_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/error.h"
#include "services/file_system.h"
#include "services/link_rule.h"
#include "services/pending_file.h"
#include "services/posix_io.h"

namespace vh {

ExportFile::ExportFile(const std::string& path, const std::string& protected_folder, bool wait_for_reader) {
  if (path == "-") {
    target_ = path;
    fd_ = STDOUT_FILENO;
    return;
  }
  // A link is written through: its target is what gets the text. Links are
  // resolved here, each checked before it is followed, and the resolved path
  // is what is written, so no link is followed unchecked afterwards.
  target_ = resolve_links_safely(path);
  struct stat st {};
  bool exists = ::lstat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) ThrowErrorAbout(err::kExpectedFile, target_);
  // A device, a pipe or a socket is written into, never replaced.
  if (exists && !S_ISREG(st.st_mode)) {
    bool pipe = S_ISFIFO(st.st_mode) && !wait_for_reader;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | (pipe ? O_NONBLOCK : 0));
    if (fd_ < 0 && pipe && errno == ENXIO) ThrowErrorAbout(err::kExpectedFile, target_ + " (a pipe no program reads from)");
    if (fd_ < 0) ThrowLastOsErrorAbout(target_);
    own_fd_ = true;
    // Opened: the writes wait for the reader as they would otherwise.
    if (pipe) {
      int flags = ::fcntl(fd_, F_GETFL);
      if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        int error = errno;
        ::close(fd_);
        fd_ = -1;
        ThrowOsErrorAbout(error, target_);
      }
    }
    return;
  }
  PathParts parts = split_path(target_);
  if (!protected_folder.empty()) {
    std::string folder = resolved_path(protected_folder);
    // Catalog files are never overwritten by an export.
    if (parts.folder == folder) ThrowErrorAbout(err::kAccessDenied, target_ + " is in the catalogs folder");
  }
  RefPtr dir;
  try {
    dir = open_by_full_path(parts.folder, 0);
  } catch (...) {
    rethrow_about(parts.folder);
  }
  if (dir->kind != kRefFolder) ThrowErrorAbout(err::kExpectedFolder, parts.folder);
  // What an export that was cut short (a crash, a power cut) left here.
  remove_stale_pending_files(parts.folder);
  try {
    pending_ = std::make_unique<PendingFile>(dir.get());
  } catch (...) {
    // The file asked for names the error, not its folder.
    SError e = current_exception_as_error();
    e.subject = target_;
    // The folder is there, yet no file can be made in it (/proc, /sys).
    if (e.platform_error == ENOENT) {
      e.code = err::kDeniedByFileSystem;
      e.subject += " (no new file can be made in " + parts.folder + ")";
    }
    throw e;
  }
  name_ = parts.name;
  // A file written over keeps its permissions.
  keep_mode_ = exists;
  mode_ = st.st_mode;
}

ExportFile::~ExportFile() {
  if (own_fd_ && fd_ >= 0) ::close(fd_);
}

void ExportFile::append(std::string_view chunk) {
  if (chunk.empty()) return;
  try {
    if (pending_) pending_->append(chunk.data(), chunk.size());
    else write_stream(fd_, chunk.data(), chunk.size());
  } catch (...) {
    rethrow_about(target_);
  }
}

void ExportFile::commit() {
  if (committed_) return;
  committed_ = true;
  if (!pending_) {
    if (own_fd_) {
      int fd = fd_;
      fd_ = -1;
      if (::close(fd) != 0) ThrowLastOsErrorAbout(target_);
    }
    return;
  }
  try {
    pending_->finish();
  } catch (...) {
    rethrow_about(target_);
  }
  if (keep_mode_) pending_->set_mode(mode_);
  pending_->publish_replacing(name_);
}

}  // namespace vh
