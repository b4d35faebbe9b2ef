// Which file a name stands for, and whether it is still the same file: the
// device and inode tell the file, its size and modification time tell its
// contents. A catalog row keeps the identity of the file it was read from,
// so a catalog replaced, rewritten or removed by another program is noticed
// before the window acts on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vh {

struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified_ns = 0;
  // When the file's entry last changed (its permissions, its links, its
  // name): not part of its identity, since renaming changes it, but a file
  // that could not be read may be readable once it changes.
  int64_t status_changed_ns = 0;

  // An identity that was never read (a row made from no file) is unknown.
  bool known() const { return inode != 0 || device != 0; }
  // The same file: same device and inode (its contents may differ).
  bool same_file(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
  // The same file with the same contents.
  bool operator==(const FileIdentity& o) const {
    return same_file(o) && size == o.size && modified_ns == o.modified_ns;
  }
  // Nothing about the file changed, its permissions included.
  bool unchanged_since(const FileIdentity& o) const { return *this == o && status_changed_ns == o.status_changed_ns; }
};

// The identity of the file open on `fd`; unknown when fstat fails.
FileIdentity identity_of_fd(int fd);
// The identity of the file a name in a folder stands for (a link is
// followed, as opening it would); nothing when there is no such name. A
// link that leads nowhere or round in a loop gives the link's own identity.
std::optional<FileIdentity> identity_at(const std::string& folder, std::string_view file_system_name);

}  // namespace vh
