// The catalog: everything recorded about one catalogued volume or folder,
// kept as one contiguous big-endian image that is also the catalog file.
//
// There are no per-item objects: every lookup decodes the wanted record from
// the image into an item description supplied by the caller. Items are
// numbered in depth-first pre-order, so the items below folder F with
// descendant count D are exactly F+1 ... F+D.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "services/date_time.h"
#include "services/file_system.h"
#include "services/folder_listing.h"
#include "services/item_description.h"
#include "services/malloc_block.h"

namespace vh {

// Called whenever an asynchronous folder operation of the scan completes.
using ScanProgressCallback = bool (*)(void* data);

// One open folder of a scan; level 0 is the catalogued root.
struct ScanLevel {
  RefPtr folder;
  FolderListing listing;
  std::vector<uint32_t> sorted;  // listing entries in folded text order of their names
  uint32_t next_entry = 0;
  uint32_t entry_count = 0;
  uint32_t folder_number = 0;
  uint32_t record_offset = 0;
  uint64_t total_at_entry = 0;
};

// Folders are entered down to 31 levels below the root.
inline constexpr int kScanLevels = 32;
// So an item path has at most 33 names: the root, 31 levels of folders and
// the entries of the deepest.
inline constexpr size_t kMaxItemDepth = 33;

// Folders a scan recorded without their contents, by reason.
struct ScanSkips {
  uint32_t unreadable = 0;    // could not be opened or listed
  uint32_t too_deep = 0;      // below the deepest level entered
  uint32_t other_volume = 0;  // another file system mounted inside the tree
  uint32_t vanished = 0;      // gone between listing and entering
  uint32_t total() const { return unreadable + too_deep + other_volume + vanished; }
};

struct Catalog {
  static constexpr uint32_t kValidMark = 0x9AEAE7D3;

  uint32_t mark = kValidMark;
  ScanProgressCallback progress = nullptr;
  void* callback_data = nullptr;
  uint32_t options = 0;  // catalog_layout::kKeepTypeTexts | kKeepComments

  ImageBytes image;
  uint32_t used = 0;
  uint32_t capacity = 0;
  // The image may never pass this many bytes: its offsets are 32-bit.
  uint64_t image_limit = 0xFFFFFFFFu;

  // While building.
  uint64_t running_total = 0;  // sum of the sizes of the plain files appended
  uint32_t item_count = 0;     // records appended
  // The index entries of the records appended so far (name signature and
  // record offset), gathered while the names are at hand; the index is
  // written from them when the catalog is finished.
  std::vector<uint32_t> pending_signatures;
  std::vector<uint32_t> pending_offsets;

  // The scanner's state.
  uint8_t scan_state = 0;  // 1 opening, 2 listing, 3 walking, 255 finished
  uint8_t depth = 0;
  uint8_t folder_changed = 0;
  std::array<ScanLevel, kScanLevels> levels;
  Str63 current_folder_name;
  uint16_t current_folder_encoding = 0;
  uint64_t root_device = 0;  // the scan stays on the root's file system
  uint32_t walked_in_slice = 0;  // entries recorded since the scan last paused
  ScanSkips skips;
};

// Numbers the catalog stores about itself.
struct CatalogSummary {
  uint16_t icon = 0;         // 40 folder, 61 fixed disk, 63 CD-ROM
  uint64_t total_size = 0;   // the root's size
  uint32_t item_count = 0;   // the root's descendant count
  TimeValue catalogued = 0;  // from the header
  TimeValue modified = 0;    // the root's modified time
};

// A new empty catalog with no image.
Catalog* create_catalog(uint32_t options);
// Takes over a catalog image read from a file after checking its header.
// On success `bytes` is left empty; when the checks fail it keeps the bytes.
Catalog* adopt_catalog(ImageBytes& bytes, size_t length, uint32_t options);
// Ignores null and already destroyed catalogs.
void destroy_catalog(Catalog* catalog);

struct CatalogDeleter {
  void operator()(Catalog* c) const { destroy_catalog(c); }
};
using CatalogPtr = std::unique_ptr<Catalog, CatalogDeleter>;

CatalogSummary catalog_summary(const Catalog* catalog);
// `description` and `descendants` may be null.
bool catalog_item(const Catalog* catalog, uint32_t number, ItemDescription* description,
                  uint32_t* descendants = nullptr);
// Walks the direct entries of a folder: start with cursor 0. On false the
// cursor is 0xFFFFFFFF.
bool catalog_next_child(const Catalog* catalog, uint32_t folder, uint32_t& cursor,
                        ItemDescription* description);
// On false `parent` is 0xFFFFFFFF. Item 0 has no parent.
bool catalog_parent(const Catalog* catalog, uint32_t number, uint32_t& parent,
                    ItemDescription* description);
// The item path block: a 16-bit component count, then per level from the root
// down a 16-bit name encoding and a length-prefixed name. Empty when the item
// is not found.
std::vector<uint8_t> catalog_item_path(const Catalog* catalog, uint32_t number);
// The image and its used length; the catalog keeps ownership.
const uint8_t* catalog_image(const Catalog* catalog, uint32_t* length);

// Item count and index offset from the header (0 when the image is shorter
// than the header).
uint32_t catalog_header_count(const Catalog* catalog);

// Building an image item by item: the scanner and test fixtures share these.
//
// begin: allocates the image and writes the header (magic, version, kind,
// date catalogued); the first record appended becomes item 0.
void catalog_begin_image(Catalog* catalog, uint8_t kind, TimeValue catalogued);
// Appends one record with the given parent and returns its offset. The
// description's name, type text and comment buffers give the texts.
uint32_t catalog_append(Catalog* catalog, const ItemDescription& item, uint32_t parent);
// The same with the texts given directly (the description's buffers are not
// read). `known_type_code`, when not negative, is the type's code in the file
// type table (0: not in it), saving the lookup.
uint32_t catalog_append_texts(Catalog* catalog, const ItemDescription& item, std::string_view name,
                              std::string_view type, std::string_view comment, uint32_t parent,
                              int known_type_code = -1);
// Sets a folder's descendant count and size once everything beneath it has
// been appended.
void catalog_finish_folder(Catalog* catalog, uint32_t folder_number, uint32_t record_offset,
                           uint64_t total_at_entry);
// Trims the image and appends the item index; the catalog is then finished.
void catalog_build_index(Catalog* catalog);

// Checks the validity mark: err::kInvalidValue for null, err::kInvalidObject for a wrong mark.
const Catalog& checked_catalog(const Catalog* catalog);
Catalog& checked_catalog(Catalog* catalog);

}  // namespace vh
