// A file written completely under a hidden temporary name, then given its
// real name in one step. Whoever reads the folder sees either the whole file
// or nothing: a write that fails part-way (a full disk, an I/O error) leaves
// no file behind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vh {

struct ItemRef;

class PendingFile {
 public:
  // Writes and flushes the data into a new hidden file in the folder. Raises
  // on failure, removing what was written.
  PendingFile(const ItemRef* folder, const void* data, size_t length);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Gives the file its name. False when an item of that name exists (the
  // file stays pending, so another name can be tried); other failures raise.
  // An invalid name raises 196726.
  bool publish(std::string_view name, uint16_t encoding);
  // Gives the file its name, replacing an existing file of that name.
  void publish_replacing(std::string_view name, uint16_t encoding);
  const std::string& final_path() const { return final_path_; }

 private:
  std::string folder_;
  std::string temp_path_;
  std::string final_path_;
  bool published_ = false;
};

}  // namespace vh
