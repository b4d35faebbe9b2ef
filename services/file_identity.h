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

  // An identity that was never read (a row made from no file) is unknown.
  bool known() const { return inode != 0 || device != 0; }
  // The same file: same device and inode (its contents may differ).
  bool same_file(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file open on `fd`; unknown when fstat fails.
FileIdentity identity_of_fd(int fd);
// The identity of the file a name in a folder stands for (a link is
// followed, as opening it would); nothing when there is no such file.
// `regular`, when given, tells whether it is a plain file.
std::optional<FileIdentity> identity_at(const std::string& folder, std::string_view file_system_name,
                                        bool* regular = nullptr);

}  // namespace vh
