// Dropped files and text.
#include "services/dropped_data.h"

#include "services/error.h"

namespace vh {

DroppedData::DroppedData(std::vector<std::string> paths, std::optional<std::string> text)
    : paths_(std::move(paths)), text_(std::move(text)) {}

bool DroppedData::has_files() const {
  // After release() clears mark_, this and every other check throws kInvalidObject.
  if (mark_ != kValidMark) ThrowError(err::kInvalidObject);
  return !paths_.empty();
}

uint32_t DroppedData::file_count() const {
  if (mark_ != kValidMark) ThrowError(err::kInvalidObject);
  return static_cast<uint32_t>(paths_.size());
}

RefPtr DroppedData::file(uint32_t index, uint32_t flags, StoredName* name, uint32_t* kind) const {
  if (mark_ != kValidMark) ThrowError(err::kInvalidObject);
  // The outputs are reset first, so a null return leaves an empty name and kind 0.
  if (name) *name = {};
  if (kind) *kind = 0;
  if (index >= paths_.size()) return nullptr;
  const std::string& path = paths_[index];
  // Empty paths, and paths longer than 4095 bytes, give null without trying to open anything.
  if (path.empty() || path.size() > 4095) return nullptr;
  return open_by_full_path(path, flags, name, kind);
}

std::string DroppedData::path(uint32_t index) const {
  if (mark_ != kValidMark) ThrowError(err::kInvalidObject);
  // An index past the end gives an empty string rather than an error.
  return index < paths_.size() ? paths_[index] : std::string();
}

void DroppedData::release() {
  mark_ = 0;
  paths_.clear();
  text_.reset();
}

}  // namespace vh
