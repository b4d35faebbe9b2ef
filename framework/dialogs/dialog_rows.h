// The rows of a file dialog's list: the entries of the folder shown, or
// the volume list (the user's home folder first, then every mounted
// volume). Rows keep their names and type texts in one string area, so a
// folder of a hundred thousand entries costs a few megabytes, and are kept
// sorted by the list's sort column.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/lists/list_header.h"
#include "services/date_time.h"
#include "services/folder_listing.h"
#include "services/volumes.h"

namespace vh {

class ListView;

// Item kind flag of a volume row.
inline constexpr uint32_t kRowKindVolume = 8;
// A row that opens like a folder: a volume, a folder or an alias of one.
bool opens_like_folder_row(uint32_t kind);

// Icon ids of volume rows.
inline constexpr uint16_t kIconRamDisk = 60;
inline constexpr uint16_t kIconDisk = 61;
inline constexpr uint16_t kIconCdRom = 63;
inline constexpr uint16_t kIconFolder = 40;

// The icon of a volume row by its drive kind: 60 for a RAM disk, 63 for
// kinds 0x500-0x502 and 0x600-0x602, 61 for every other kind.
uint16_t volume_row_icon(uint32_t drive_kind);

struct DialogRow {
  uint32_t volume = 0;  // volume reference (volume rows)
  uint32_t kind = 0;    // item kind flags; kRowKindVolume for a volume
  uint16_t icon = 0;
  uint16_t encoding = 0;
  bool home = false;    // the user's home folder, in the volume list
  uint32_t name_offset = 0;
  uint16_t name_length = 0;
  uint8_t type_length = 0;
  uint32_t type_offset = 0;
  // The name's first 16 folded bytes, big-endian: most comparisons of the
  // folded text order end here without reading the names.
  uint64_t key[2] = {0, 0};
  uint64_t size = 0;    // a file's size, a volume's capacity
  TimeValue modified = 0;
};

// The list's columns.
namespace dialog_column {
inline constexpr int kIcon = 0, kName = 1, kSize = 2, kKind = 3, kModified = 4;
inline constexpr int kCount = 5;
}  // namespace dialog_column
std::span<const ColumnDescription> dialog_columns();

class DialogRows {
 public:
  // The entries of a folder listing, sorted by `sort_column`.
  void fill_from_listing(const FolderListing& listing, int sort_column);
  // The volume list: the home folder (when `home_path` names a folder)
  // first, then the volumes sorted by name.
  void fill_from_volumes(const std::vector<VolumeInfo>& volumes, const std::string& home_path);
  // Sorts again by a column (name order breaks ties; the home row stays
  // first). kNoColumn leaves the order alone.
  void sort(int column);
  void clear();

  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const DialogRow& at(size_t i) const { return rows_.at(i); }
  std::string_view name(const DialogRow& r) const { return {strings_.data() + r.name_offset, r.name_length}; }
  std::string_view type(const DialogRow& r) const { return {strings_.data() + r.type_offset, r.type_length}; }
  const std::string& home_path() const { return home_path_; }
  // The row whose name is exactly `name`, or -1.
  int32_t find(std::string_view name) const;

  // Draws row `i` into the list's columns.
  void draw(const ListView& list, size_t i, uint32_t state, DrawContext& c, const Rect& row_rect) const;

 private:
  uint32_t add_text(std::string_view text);

  std::vector<DialogRow> rows_;
  std::string strings_;
  std::string home_path_;
  bool volumes_ = false;
};

}  // namespace vh
