// Resolving a path one name at a time, checking each link before following it.
#include "services/link_rule.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "services/error.h"

namespace vh {
namespace {

// As many links as the kernel follows in one path before it gives up.
constexpr int kMaxLinks = 40;

// Puts the names of `path` before those still to be resolved.
void push_names(std::deque<std::string>& names, std::string_view path) {
  // The names are gathered apart and then inserted at the front, so a link's target is walked
  // before the names that followed the link. Empty names (from "//" or a trailing '/') and "." are
  // dropped, while ".." is kept for the walk. Example: pending [b,c] with "x/../y" becomes
  // [x,..,y,b,c].
  std::deque<std::string> mine;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    if (!name.empty() && name != ".") mine.emplace_back(name);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  names.insert(names.begin(), mine.begin(), mine.end());
}

std::string working_folder() {
  char* here = ::getcwd(nullptr, 0);
  if (!here) ThrowLastOsErrorAbout(".");
  std::string folder(here);
  std::free(here);
  return folder;
}

std::string link_text(const std::string& link) {
  // readlink does not terminate the text, so its count sets the size. An empty target is reported
  // as a missing file.
  std::string target(PATH_MAX, '\0');
  ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
  if (n < 0) ThrowLastOsErrorAbout(link);
  if (n == 0) ThrowErrorAbout(err::kNoSuchFile, link);
  target.resize(static_cast<size_t>(n));
  return target;
}

}  // namespace

bool link_may_be_followed(uid_t link_owner, uid_t folder_owner, mode_t folder_mode, uid_t follower) {
  // Only a folder that is both sticky and writable by others restricts links; anywhere else every
  // link may be followed.
  bool shared = (folder_mode & S_ISVTX) && (folder_mode & S_IWOTH);
  return !shared || link_owner == follower || link_owner == folder_owner;
}

std::string resolve_links_safely(const std::string& path) {
  if (path.empty()) ThrowError(err::kNoSuchItemFs);
  std::deque<std::string> names;
  push_names(names, path);
  // For a relative path, the working folder's names are walked first.
  if (path[0] != '/') push_names(names, working_folder());
  std::string resolved;  // "" is the root; never ends in "/"
  int links = 0;
  while (!names.empty()) {
    std::string name = std::move(names.front());
    names.pop_front();
    if (name == "..") {
      // ".." drops the last resolved name, so "/a/b" becomes "/a"; at the root, "" stays "".
      resolved.erase(resolved.rfind('/') == std::string::npos ? 0 : resolved.rfind('/'));
      continue;
    }
    std::string here = resolved + "/" + name;
    struct stat st {};
    if (::lstat(here.c_str(), &st) != 0) {
      int error = errno;
      // The last name is the one about to be made.
      if (error == ENOENT && names.empty()) return here;
      if (error == ENOENT) ThrowErrorAbout(err::kNoSuchFolder, here);
      ThrowOsErrorAbout(error, here);
    }
    if (S_ISLNK(st.st_mode)) {
      // Links are counted over the whole walk, not per name.
      if (++links > kMaxLinks) ThrowOsErrorAbout(ELOOP, path);
      struct stat folder {};
      // `resolved` does not yet include the link's name, so it is the folder holding the link,
      // with "" standing for "/".
      std::string folder_path = resolved.empty() ? "/" : resolved;
      if (::stat(folder_path.c_str(), &folder) != 0) ThrowLastOsErrorAbout(folder_path);
      if (!link_may_be_followed(st.st_uid, folder.st_uid, folder.st_mode, ::geteuid()))
        ThrowErrorAbout(err::kAccessDenied, here + " (a link another user made in a shared folder)");
      std::string target = link_text(here);
      push_names(names, target);
      // An absolute target restarts from the root. A relative one continues in the link's folder,
      // because `resolved` was not extended.
      if (target[0] == '/') resolved.clear();
      continue;
    }
    // Only the last name may be something other than a folder.
    if (!S_ISDIR(st.st_mode) && !names.empty()) ThrowOsErrorAbout(ENOTDIR, here);
    resolved = std::move(here);
  }
  return resolved.empty() ? "/" : resolved;
}

}  // namespace vh
