// What a drag and drop delivers: the dropped files (paths handed over by the
// platform) and any dropped text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/file_system.h"

namespace vh {

class DroppedData {
 public:
  static constexpr uint32_t kValidMark = 0x3537D0D5;

  explicit DroppedData(std::vector<std::string> paths, std::optional<std::string> text = std::nullopt);
  ~DroppedData() { release(); }
  DroppedData(const DroppedData&) = delete;
  DroppedData& operator=(const DroppedData&) = delete;

  uint32_t mark() const { return mark_; }
  bool has_files() const;
  uint32_t file_count() const;
  // Opens the dropped item at `index` (a path of at most 4095 characters) as
  // open by full path does; nothing (and empty outputs) beyond the count.
  RefPtr file(uint32_t index, uint32_t flags, StoredName* name = nullptr, uint32_t* kind = nullptr) const;
  // The path of the dropped item at `index` as the platform gave it (empty
  // beyond the count), for opening it elsewhere.
  std::string path(uint32_t index) const;
  const std::optional<std::string>& text() const { return text_; }
  void release();

 private:
  uint32_t mark_ = kValidMark;
  std::vector<std::string> paths_;
  std::optional<std::string> text_;
};

}  // namespace vh
