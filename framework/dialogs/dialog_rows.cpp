// The rows of a file dialog's list: filling, sorting, drawing.
#include "framework/dialogs/dialog_rows.h"

#include <algorithm>

#include "framework/lists/list_sort.h"
#include "framework/lists/list_view.h"
#include "framework/views/name_text.h"
#include "framework/views/pictures.h"
#include "services/date_formatter.h"
#include "services/file_system.h"
#include "services/file_types.h"
#include "services/number_text.h"
#include "services/text_tables.h"

namespace vh {
namespace {

// One description per column, in dialog_column order; the second value of each matches the offset
// draw() passes to draw_cell_name for that column (4 for Name, -6 for Size, 6 for Kind and
// Modified).
const ColumnDescription kColumns[dialog_column::kCount] = {
    {"", 0, 22, 22, 22, 22, column_flag::kFixed | column_flag::kNotSortable},
    {"Name", 4, 112, 112, 60, 600, column_flag::kInitiallySorted},
    {"Size", -6, 50, 50, 36, 200, 0},
    {"Kind", 6, 56, 56, 36, 300, 0},
    {"Modified", 6, 86, 86, 50, 300, 0},
};

// Dates in the list: the short date, local (the time is in Get Info).
constexpr uint32_t kRowDateFlags = date_flags::kShortDate | date_flags::kToLocal;

// Only the high byte of the kind is looked at, so a case matches whenever its constant equals the
// masked value, whatever the low byte holds; any value without a case gives "disk".
const char* drive_kind_text(uint32_t drive_kind) {
  switch (drive_kind & 0xFF00) {
    case drive_kind::kRamDisk: return "RAM disk";
    case drive_kind::kNetwork: return "network";
    case drive_kind::kRemovable: return "removable";
    case drive_kind::kCdRom: return "CD-ROM";
    default: return "disk";
  }
}

// Names hold no 0 byte, so a shorter name padded with zeros sorts before
// the longer names it begins, as the folded text order has it.
void set_folded_key(DialogRow& row, std::string_view name) {
  // Bytes 0-7 of the folded name go into key[0] and bytes 8-15 into key[1], the first byte
  // highest, so comparing the keys as numbers compares the bytes in order; "ab" gives key[0] =
  // fold('a') << 56 | fold('b') << 48 and key[1] = 0.
  for (size_t half = 0; half < 2; ++half) {
    uint64_t key = 0;
    for (size_t i = half * 8; i < half * 8 + 8; ++i) key = key << 8 | (i < name.size() ? fold_byte(name[i]) : 0);
    row.key[half] = key;
  }
}

}  // namespace

// The whole kind is compared here, not its high byte as in drive_kind_text, so only the exact RAM
// disk value gets its icon.
uint16_t volume_row_icon(uint32_t kind) {
  if (kind == drive_kind::kRamDisk) return kIconRamDisk;
  if ((kind >= 0x500 && kind <= 0x502) || (kind >= 0x600 && kind <= 0x602)) return kIconCdRom;
  return kIconDisk;
}

std::span<const ColumnDescription> dialog_columns() { return kColumns; }

// Rows hold offsets into strings_, never pointers, so appending (and the area moving as it grows)
// leaves earlier rows valid.
uint32_t DialogRows::add_text(std::string_view text) {
  auto offset = static_cast<uint32_t>(strings_.size());
  strings_.append(text);
  return offset;
}

// Also clears home_path_ and volumes_, so a folder listing shown after the volume list has no home
// row.
void DialogRows::clear() {
  rows_.clear();
  strings_.clear();
  home_path_.clear();
  volumes_ = false;
}

// The listing's string area is copied whole, so each entry's name and type offsets can be used
// unchanged in strings_.
void DialogRows::fill_from_listing(const FolderListing& listing, int sort_column) {
  clear();
  rows_.reserve(listing.entries.size());
  // The listing's string area already holds every name and type text.
  strings_ = listing.strings;
  for (const ListingEntry& e : listing.entries) {
    DialogRow r;
    r.kind = e.description.kind;
    r.encoding = e.description.name_encoding;
    r.name_offset = e.name_offset;
    r.name_length = e.name_length;
    r.type_offset = e.type_offset;
    r.type_length = e.type_length;
    r.size = e.description.size;
    r.modified = e.description.modified;
    // The icon comes from the entry's type text.
    r.icon = icon_for_type(listing.type(e));
    set_folded_key(r, listing.name(e));
    rows_.push_back(r);
  }
  // kNoColumn leaves the rows in the listing's own order.
  sort(sort_column);
}

// The home row, when there is one, is a folder row marked home, with no volume; each volume row
// has kind kRowKindVolume alone.
void DialogRows::fill_from_volumes(const std::vector<VolumeInfo>& volumes, const std::string& home_path) {
  clear();
  volumes_ = true;
  if (!home_path.empty()) {
    home_path_ = home_path;
    StoredName name = name_from_file_system(split_path(home_path).name);
    DialogRow r;
    r.kind = item_kind::kFolder;
    r.home = true;
    r.icon = kIconFolder;
    r.encoding = name.encoding;
    r.name_offset = add_text(name.text);
    r.name_length = static_cast<uint16_t>(name.text.size());
    r.type_offset = add_text("folder");
    // 6 is the length of "folder".
    r.type_length = 6;
    rows_.push_back(r);
  }
  for (const VolumeInfo& v : volumes) {
    DialogRow r;
    r.volume = v.reference;
    r.kind = kRowKindVolume;
    r.icon = volume_row_icon(v.drive_kind);
    r.encoding = v.name_encoding;
    r.name_offset = add_text(v.name);
    // The whole name is appended, but at most 255 bytes of it are shown and compared.
    r.name_length = static_cast<uint16_t>(std::min<size_t>(v.name.size(), 255));
    std::string_view kind = drive_kind_text(v.drive_kind);
    r.type_offset = add_text(kind);
    r.type_length = static_cast<uint8_t>(kind.size());
    // A volume row's size is its capacity, which Get Info shows too.
    r.size = v.capacity;
    set_folded_key(r, v.name);
    rows_.push_back(r);
  }
  // The volume list is always sorted by name, whatever column the list header shows.
  sort(dialog_column::kName);
}

// Comparisons return negative, zero or positive; by_name settles on the 16-byte keys and reads the
// names through folded_compare only when both keys are equal, as for two names sharing their first
// 16 folded bytes.
void DialogRows::sort(int column) {
  if (column == ColumnHeader::kNoColumn) return;
  auto by_name = [this](const DialogRow& a, const DialogRow& b) {
    if (a.key[0] != b.key[0]) return a.key[0] < b.key[0] ? -1 : 1;
    if (a.key[1] != b.key[1]) return a.key[1] < b.key[1] ? -1 : 1;
    return folded_compare(name(a), name(b));
  };
  auto compare = [&](const DialogRow& a, const DialogRow& b) -> int {
    switch (column) {
      // Folder-like rows (volumes included) come before files, then ascending size; equal sizes
      // fall through to name order.
      case dialog_column::kSize:
        // Folders (which have no size of their own) before files.
        if (opens_like_folder_row(a.kind) != opens_like_folder_row(b.kind)) return opens_like_folder_row(a.kind) ? -1 : 1;
        if (a.size != b.size) return a.size < b.size ? -1 : 1;
        break;
      case dialog_column::kKind:
        if (int c = folded_compare(type(a), type(b))) return c;
        break;
      // Older items first; equal times are ordered by name.
      case dialog_column::kModified:
        if (a.modified != b.modified) return a.modified < b.modified ? -1 : 1;
        break;
      default: break;
    }
    return by_name(a, b);
  };
  // The home row stays first in the volume list.
  size_t first = !rows_.empty() && rows_[0].home ? 1 : 0;
  // The subspan skips the home row, so only the rows after it move.
  sort_items(std::span<DialogRow>(rows_).subspan(first), compare);
}

// Exact byte comparison, not folded: the first row with exactly these bytes wins.
int32_t DialogRows::find(std::string_view wanted) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (name(rows_[i]) == wanted) return static_cast<int32_t>(i);
  return -1;
}

void DialogRows::draw(const ListView& list, size_t i, uint32_t state, DrawContext& c, const Rect& row_rect) const {
  const DialogRow& r = rows_.at(i);
  draw_row_background(c, row_rect, state);
  Rect icon = list.cell_rect(row_rect, dialog_column::kIcon);
  // A 16 by 16 rectangle centred across the icon column, one pixel below the row's top.
  Rect small{icon.left + (icon.width() - 16) / 2, row_rect.top + 1, icon.left + (icon.width() - 16) / 2 + 16,
             row_rect.top + 17};
  draw_icon(r.icon, c, &small, place::kCentre, kLookAsStored);
  draw_cell_name(c, list.cell_rect(row_rect, dialog_column::kName), name(r), r.encoding, 4, state);
  // Folder-like rows, missing aliases and volumes reporting zero capacity leave the Size cell
  // empty.
  if (!opens_like_folder(r.kind) && !(r.kind & item_kind::kAliasMissing) &&
      !(r.kind == kRowKindVolume && r.size == 0)) {
    char size[16];
    size_t n = compact_size_text(r.size, size, sizeof size);
    draw_cell_name(c, list.cell_rect(row_rect, dialog_column::kSize), std::string_view(size, n), kNameCp1252, -6,
                   state);
  }
  draw_cell_name(c, list.cell_rect(row_rect, dialog_column::kKind), type(r), kNameCp1252, 6, state);
  // A modification time of 0 leaves the Modified cell empty.
  if (r.modified != 0) {
    // One formatter, made on the first draw and shared by every later one.
    static const DateFormatter formatter(kRowDateFlags);
    char date[48];
    size_t n = formatter.format(r.modified, date);
    draw_cell_name(c, list.cell_rect(row_rect, dialog_column::kModified), std::string_view(date, n), kNameCp1252,
                   6, state);
  }
}

// The size sort uses this to put volumes together with folders.
bool opens_like_folder_row(uint32_t kind) { return opens_like_folder(kind) || (kind & kRowKindVolume); }

}  // namespace vh
