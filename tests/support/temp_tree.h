// Real temporary folders for tests: made under /tmp, removed afterwards.
#pragma once

#include <string>
#include <string_view>

namespace vh::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // A path inside the folder ("a/b" style, raw bytes).
  std::string operator/(std::string_view relative) const;

  // Creates folders on the way as needed.
  void mkdir(std::string_view relative) const;
  void write(std::string_view relative, std::string_view contents) const;
  void symlink(std::string_view target, std::string_view relative) const;

 private:
  std::string path_;
};

// Every entry of a folder, hidden ones included, except the folder lock
// (".vellumhoard.lock"), which stays once a catalog was written.
size_t entries_in(const std::string& folder);
std::string read_whole(const std::string& path);

}  // namespace vh::test
