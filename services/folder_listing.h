// Folder listings: the entries of one folder as item descriptions, with
// their names and type texts kept in one string area.
#pragma once

#include <cstdint>
#include <dirent.h>
#include <string>
#include <string_view>
#include <vector>

#include "services/item_description.h"



namespace vh {

struct ItemRef;

struct ListingEntry {
  ItemDescription description;  // buffers unused; texts are in the string area
  uint32_t name_offset = 0;
  uint32_t type_offset = 0;
  uint16_t name_length = 0;
  uint8_t type_length = 0;
  uint64_t device = 0;  // the file system the entry lives on
  int16_t type_code = -1;  // the type's code when known (0: not in the table), -1 to look it up
};

struct FolderListing {
  std::vector<ListingEntry> entries;
  std::string strings;

  std::string_view name(const ListingEntry& e) const { return {strings.data() + e.name_offset, e.name_length}; }
  std::string_view type(const ListingEntry& e) const { return {strings.data() + e.type_offset, e.type_length}; }
  bool empty() const { return entries.empty(); }
};

// Type texts in listings are at most 48 characters.
inline constexpr size_t kListingTypeCapacity = 48;

// Lists a folder: hidden entries (names beginning with ".") and system
// entries (neither file, folder nor link) are left out. Links are recorded,
// never followed: a link to a file takes the target's size, dates and type,
// a link to a folder is 4|0x40 "alias/folder", a dangling one 4|0x20
// "alias/unattached" with the link's own dates. With `sorted`, entries come
// in folded text order of their names. A folder that cannot be read raises
// its error with the folder's path: it is never taken for an empty one.
FolderListing list_folder(const ItemRef* folder, bool sorted);

// Puts a listing's entries in folded text order of their names.
void sort_listing(FolderListing& listing);

// Reads a folder a slice of entries at a time, with the rules of
// list_folder, so that a very long folder can be listed over several turns
// of the event loop while the windows keep answering.
class FolderReader {
 public:
  // Opens the folder; raises its error with the folder's path.
  explicit FolderReader(const ItemRef* folder);
  ~FolderReader();
  FolderReader(const FolderReader&) = delete;
  FolderReader& operator=(const FolderReader&) = delete;

  // Reads up to `count` entries of the folder (those left out count too)
  // into `out`; false once the folder is exhausted. A folder that cannot
  // be read further raises its error.
  bool read(FolderListing& out, size_t count);

 private:
  void close();
  std::string path_;
  int dir_fd_ = -1;
  DIR* dir_ = nullptr;
};

// Entries of a folder except "." and "..", hidden and system ones included.
uint32_t count_entries(const std::string& path);

}  // namespace vh
