// The scan state machine: open a folder, list it, walk its entries in folded
// text order appending one record each, enter subfolders, finish folders.
#include "engine/catalog_scan.h"

#include <algorithm>

#include "engine/catalog_layout.h"
#include "services/deferred_ops.h"
#include "services/error.h"
#include "services/text_tables.h"
#include "services/volumes.h"

namespace vh {
namespace {

// Passed to start_open_folder with the catalog as `data`; progress is called only while the
// catalog's mark is kValidMark.
void completion(void* data, ItemRef*, uint32_t) {
  auto* c = static_cast<Catalog*>(data);
  if (c->mark == Catalog::kValidMark && c->progress) c->progress(c->callback_data);
}

uint8_t catalog_kind_of(const ItemRef* root) {
  std::optional<VolumeInfo> volume = volume_at(root->path);
  // A path whose volume cannot be found is catalogued as a folder.
  if (!volume) return catalog_layout::kKindFolder;
  switch (volume->drive_kind) {
    case drive_kind::kCdRom: return catalog_layout::kKindCdRom;
    case drive_kind::kFixed:
    // A drive kind of 0 is treated like a fixed drive.
    case 0: return catalog_layout::kKindFixedDisk;
    default: return catalog_layout::kKindFolder;
  }
}

// Assigning a fresh ScanLevel drops the level's folder, listing and sorted order.
void clear_level(ScanLevel& level) { level = ScanLevel{}; }

// The entries' order: folded text order of their names. Most comparisons
// are settled by the first eight folded bytes, packed into one number.
void sort_entries(const FolderListing& listing, std::vector<uint32_t>& order) {
  struct Key {
    uint64_t prefix;
    uint32_t index;
  };
  std::vector<Key> keys(listing.entries.size());
  for (uint32_t i = 0; i < keys.size(); ++i) {
    std::string_view name = listing.name(listing.entries[i]);
    uint64_t prefix = 0;
    // The first name byte goes in the highest byte, and names shorter than eight are padded with
    // 0: "ab" gives fold('a') << 56 | fold('b') << 48.
    for (size_t k = 0; k < 8; ++k) prefix = (prefix << 8) | (k < name.size() ? fold_byte(name[k]) : 0);
    keys[i] = {prefix, i};
  }
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    // Equal prefixes fall back to comparing the whole names.
    return folded_less(listing.name(listing.entries[a.index]), listing.name(listing.entries[b.index]));
  });
  order.resize(keys.size());
  // order[i] is the listing index of the entry that comes i-th.
  for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].index;
}

// Sets the folder's descendant count and size, closes the level. Returns
// true when the root was finished.
bool finish_folder(Catalog& c) {
  ScanLevel& level = c.levels[c.depth];
  // Given the folder's item number, its record's offset and the running total saved when the
  // folder was entered.
  catalog_finish_folder(&c, level.folder_number, level.record_offset, level.total_at_entry);
  clear_level(level);
  if (c.depth == 0) {
    // The index is built only here, once the root is done; from then on scan_step answers false.
    catalog_build_index(&c);
    c.scan_state = kScanFinished;
    return true;
  }
  // The parent level goes on walking from its own next_entry.
  --c.depth;
  c.scan_state = kScanWalking;
  return false;
}

uint32_t append_entry(Catalog& c, const ScanLevel& level, const ListingEntry& e) {
  std::string_view name = level.listing.name(e);
  std::string_view type = level.listing.type(e);
  // No comment text, and the parent is the folder being walked; the answer is the new record's
  // offset.
  return catalog_append_texts(&c, e.description, name, type, {}, level.folder_number, e.type_code);
}

}  // namespace

void scan_start(Catalog* catalog, const ItemRef* root, ScanProgressCallback callback, void* data) {
  if (!catalog || !root || !callback) ThrowError(err::kInvalidValue);
  Catalog& c = checked_catalog(catalog);
  checked_ref(root);
  // A catalog that already has an image or an open root folder cannot be scanned again.
  if (c.image || c.levels[0].folder) ThrowError(err::kProtocolBreach);

  uint8_t kind = catalog_kind_of(root);
  catalog_begin_image(&c, kind, now());
  Str255 name;
  Str63 type;
  ItemDescription d;
  d.name = &name;
  d.type_text = &type;
  // Fills the root's description into the local name and type buffers; its item count is then
  // cleared.
  describe(root, &d);
  d.item_count = 0;
  c.progress = callback;
  c.callback_data = data;
  // The root is appended first, as item 0, with parent 0.
  uint32_t offset = catalog_append(&c, d, 0);

  ScanLevel& level = c.levels[0];
  level.folder = start_open_folder(Base::of(root), {}, {}, 0, 0, completion, &c);
  level.folder_number = 0;
  level.record_offset = offset;
  level.total_at_entry = 0;
  // Entries on another device are compared against this; 0 turns that check off.
  c.root_device = device_of_path(level.folder->path);
  c.scan_state = kScanOpening;
  c.depth = 0;
  c.folder_changed = 0;
  c.walked_in_slice = 0;
  c.skips = ScanSkips{};
  c.current_folder_name.clear();
}

bool scan_step(Catalog* catalog) {
  Catalog& c = checked_catalog(catalog);
  if (c.scan_state == kScanFinished) return false;
  ScanLevel* level = &c.levels[c.depth];
  // A state other than finished with no folder at this depth means scan_start was not called.
  if (!level->folder) ThrowError(err::kProtocolBreach);

  if (c.scan_state == kScanOpening) {
    // Each phase that is still waiting answers true so the caller steps again.
    if (!open_done(level->folder.get())) return true;
    start_listing(level->folder.get());
    c.scan_state = kScanListing;
    return true;
  }
  if (c.scan_state == kScanPausing) {
    if (!pause_done(level->folder.get())) return true;
    // Falls through and walks in this same call.
    c.scan_state = kScanWalking;
  }
  if (c.scan_state == kScanListing) {
    try {
      if (!listing_done(level->folder.get(), &level->listing)) return true;
    } catch (const SError&) {
      // The root must be readable; a folder below it is recorded empty.
      if (c.depth == 0) throw;
      ++c.skips.unreadable;
      level->listing = FolderListing{};
    }
    if (level->listing.empty()) {
      // An empty root ends the scan here; an empty subfolder returns to its parent, whose walk
      // goes on in the loop below.
      if (finish_folder(c)) return false;
    } else {
      level->entry_count = static_cast<uint32_t>(level->listing.entries.size());
      sort_entries(level->listing, level->sorted);
      level->next_entry = 0;
      c.scan_state = kScanWalking;
    }
  }

  // Walking: record entries until a subfolder has to be opened, finishing
  // folders on the way up.
  for (;;) {
    // Taken again on every pass, because finish_folder lowers the depth.
    level = &c.levels[c.depth];
    while (level->next_entry < level->entry_count) {
      // Checked before the entry is taken, so the entry that trips the limit is recorded when
      // walking resumes.
      if (++c.walked_in_slice > kScanSlice) {
        c.walked_in_slice = 0;
        start_pause(level->folder.get());
        c.scan_state = kScanPausing;
        return true;
      }
      // sorted maps the walk position to the listing index; next_entry moves on before the append.
      const ListingEntry& e = level->listing.entries[level->sorted[level->next_entry++]];
      uint32_t offset = append_entry(c, *level, e);
      if (!(e.description.kind & item_kind::kFolder)) continue;
      // Never entering at kMaxScanDepth keeps the deepest level used at levels[kMaxScanDepth].
      if (c.depth >= kMaxScanDepth) {
        ++c.skips.too_deep;
        continue;
      }
      // Another file system mounted inside the tree is recorded, not entered.
      if (c.root_device && e.device != c.root_device) {
        ++c.skips.other_volume;
        continue;
      }
      std::string_view name = level->listing.name(e);
      RefPtr sub;
      try {
        sub = start_open_folder(Base::of(level->folder.get()), {}, name, e.description.name_encoding, 0,
                                completion, &c);
      } catch (const SError& error) {
        // A folder that vanished or cannot be opened is recorded as empty.
        if (error.code == err::kNoSuchFolder) ++c.skips.vanished;
        else ++c.skips.unreadable;
        // The subfolder's record is already appended, and it is left with no children.
        continue;
      }
      ScanLevel& next = c.levels[c.depth + 1];
      next.folder = std::move(sub);
      // The new level is tied to the subfolder's record: item number item_count minus one, and the
      // offset append_entry returned.
      next.folder_number = c.item_count - 1;
      next.record_offset = offset;
      // Saved for catalog_finish_folder when this folder is finished.
      next.total_at_entry = c.running_total;
      ++c.depth;
      c.current_folder_name.assign(name);
      c.current_folder_encoding = e.description.name_encoding;
      // Read and cleared by scan_progress.
      c.folder_changed = 1;
      c.scan_state = kScanOpening;
      return true;
    }
    // Every entry at this depth is done: finishing the root ends the scan, otherwise the loop
    // carries on at the parent.
    if (finish_folder(c)) return false;
  }
}

bool scan_progress(Catalog* catalog, ScanProgress* out) {
  Catalog& c = checked_catalog(catalog);
  // True only when a folder was entered since the last call; the flag is cleared either way.
  bool changed = c.folder_changed != 0;
  c.folder_changed = 0;
  // `out` may be null; when given it is filled even if nothing changed.
  if (out) {
    out->folder_name = c.current_folder_name;
    out->folder_encoding = c.current_folder_encoding;
    out->items_found = c.item_count;
    out->skips = c.skips;
  }
  return changed;
}

}  // namespace vh
