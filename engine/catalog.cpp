// The catalog object: create, adopt, destroy, and the lookups.
#include "engine/catalog.h"

#include <new>

#include "engine/catalog_record.h"
#include "services/error.h"
#include "services/file_types.h"

namespace vh {

using namespace catalog_layout;

// A null pointer throws kInvalidValue. A pointer whose mark is not kValidMark throws
// kInvalidObject, which catches an object that was never created by this code or has already been
// destroyed. Every lookup below starts here.
const Catalog& checked_catalog(const Catalog* catalog) {
  if (!catalog) ThrowError(err::kInvalidValue);
  if (catalog->mark != Catalog::kValidMark) ThrowError(err::kInvalidObject);
  return *catalog;
}

// Delegates the checks to the const overload so both versions reject the same pointers.
Catalog& checked_catalog(Catalog* catalog) {
  checked_catalog(static_cast<const Catalog*>(catalog));
  return *catalog;
}

Catalog* create_catalog(uint32_t options) {
  Catalog* c = new (std::nothrow) Catalog;
  if (!c) ThrowError(err::kOutOfMemory);
  c->options = options;
  return c;
}

// The header is checked in order: magic, version, image size, then index bounds. Every check runs
// before `bytes` is moved from, so whenever one throws the caller still owns the buffer. A null
// buffer with length 0 fails the header-size check as kCorrupt.
Catalog* adopt_catalog(ImageBytes& bytes, size_t length, uint32_t options) {
  if (!bytes && length) ThrowError(err::kInvalidValue);
  if (length < kHeaderSize) ThrowError(err::kCorrupt);
  const uint8_t* p = bytes.get();
  if (read_be32(p + kMagicOffset) != kMagic) ThrowError(err::kBadFormat);
  if (read_be16(p + kVersionOffset) != kVersion) ThrowError(err::kBadVersion);
  // Offsets inside an image are 32-bit, so a longer image cannot be read.
  if (length > 0xFFFFFFFFu) ThrowError(err::kCorrupt);
  uint64_t count = read_be32(p + kCountOffset);
  uint64_t index = read_be32(p + kIndexOffset);
  // count and index are each at most 2^32 − 1, so index + 8 * count cannot overflow 64 bits. With
  // length 1000 and index 900, a count of 13 needs 1004 bytes and is rejected.
  if (count > length || index > length || index + 8 * count > length) ThrowError(err::kCorrupt);

  Catalog* c = create_catalog(options);
  c->image = std::move(bytes);
  c->used = static_cast<uint32_t>(length);
  // The adopted image is exactly full: capacity equals the bytes used.
  c->capacity = c->used;
  c->scan_state = 255;
  return c;
}

// Unlike checked_catalog, this silently ignores null and unmarked pointers instead of throwing.
// The mark is cleared before the delete.
void destroy_catalog(Catalog* catalog) {
  if (!catalog || catalog->mark != Catalog::kValidMark) return;
  catalog->mark = 0;
  delete catalog;
}

CatalogSummary catalog_summary(const Catalog* catalog) {
  const Catalog& c = checked_catalog(catalog);
  CatalogSummary s;
  // An image too short to hold a summary yields the default-constructed summary rather than an
  // error.
  if (c.used < kSummaryMinimum) return s;
  const uint8_t* image = c.image.get();
  switch (image[kKindOffset]) {
    case kKindFolder: s.icon = 40; break;
    case kKindFixedDisk: s.icon = 61; break;
    case kKindCdRom: s.icon = 63; break;
    default: s.icon = 0; break;
  }
  // The root record sits immediately after the header. Its size and descendant count give the
  // catalog's totals.
  const uint8_t* root = image + kHeaderSize;
  s.total_size = read_be64(root + kSizeField);
  s.item_count = read_be32(root + kDescendantsField);
  s.catalogued = static_cast<TimeValue>(read_be64(image + kCataloguedOffset));
  s.modified = static_cast<TimeValue>(read_be64(root + kModifiedField));
  return s;
}

// A null description is ignored, and each string output is filled only when its pointer is set.
// When no type text is stored, it is derived from the type code.
void decode_record(const RecordView& r, ItemDescription* d) {
  if (!d) return;
  d->clear_fields();
  d->size = r.size();
  d->modified = r.modified();
  d->created = r.created();
  d->kind = r.kind();
  d->name_encoding = r.encoding();
  d->second_encoding = r.type_encoding();
  if (d->name) d->name->assign(r.name());
  if (d->type_text) {
    if (r.type_length() == 0) d->type_text->assign(type_for_code(r.type_code()));
    else d->type_text->assign(r.stored_type());
  }
  if (d->comment) d->comment->assign(r.comment());
}

bool catalog_item(const Catalog* catalog, uint32_t number, ItemDescription* description,
                  uint32_t* descendants) {
  const Catalog& c = checked_catalog(catalog);
  RecordView r;
  if (!record_of_item(c, index_of(c), number, r)) return false;
  decode_record(r, description);
  if (descendants) *descendants = r.descendants();
  return true;
}

bool catalog_next_child(const Catalog* catalog, uint32_t folder, uint32_t& cursor,
                        ItemDescription* description) {
  const Catalog& c = checked_catalog(catalog);
  IndexView index = index_of(c);
  uint64_t candidate;
  // Items are stored in depth-first order, so a folder's first child is always the next number. A
  // cursor of 0 means "start", which no child can have because item 0 is the root.
  if (cursor == 0) {
    candidate = uint64_t{folder} + 1;
  } else {
    candidate = uint64_t{cursor} + 1;
    RecordView previous;
    // To reach the next sibling, the walk skips over the previous item's whole subtree. For
    // example, with folder 3 and child 4 holding 2 descendants (5 and 6), the next candidate is 4
    // + 1 + 2 = 7, and it is taken only if item 7's parent is 3.
    if (record_of_item(c, index, cursor, previous) &&
        opens_like_folder(previous.kind()))
      candidate += previous.descendants();
  }
  RecordView r;
  if (candidate < index.count && record_of_item(c, index, static_cast<uint32_t>(candidate), r) &&
      r.parent() == folder) {
    cursor = static_cast<uint32_t>(candidate);
    decode_record(r, description);
    return true;
  }
  // At the end the cursor becomes 0xFFFFFFFF, so a further call cannot restart the walk from the
  // first child.
  cursor = 0xFFFFFFFFu;
  return false;
}

bool catalog_parent(const Catalog* catalog, uint32_t number, uint32_t& parent,
                    ItemDescription* description) {
  const Catalog& c = checked_catalog(catalog);
  // parent is set before any early return, so every failure, including a call on the root, leaves
  // it as 0xFFFFFFFF.
  parent = 0xFFFFFFFFu;
  if (number == 0) return false;
  IndexView index = index_of(c);
  RecordView item, up;
  if (!record_of_item(c, index, number, item)) return false;
  uint32_t p = item.parent();
  if (!record_of_item(c, index, p, up)) return false;
  parent = p;
  decode_record(up, description);
  return true;
}

std::vector<uint8_t> catalog_item_path(const Catalog* catalog, uint32_t number) {
  const Catalog& c = checked_catalog(catalog);
  IndexView index = index_of(c);
  // Collect the records from the item up to the root. In a sound catalog a
  // parent always comes before its children, so a parent number that does
  // not decrease marks a damaged image (and would otherwise loop forever).
  std::vector<RecordView> chain;
  RecordView r;
  if (!record_of_item(c, index, number, r)) return {};
  chain.push_back(r);
  // A sound catalog is at most 33 names deep (the root, 31 levels of
  // folders entered and the entries of the deepest): a longer chain is
  // damage, and following it would cost the square of its length.
  while (number != 0) {
    uint32_t up = r.parent();
    if (up >= number || chain.size() >= kMaxItemDepth || !record_of_item(c, index, up, r)) return {};
    chain.push_back(r);
    number = up;
  }
  // The layout is a 2-byte big-endian level count, then for each level from the root down a 2-byte
  // encoding, a 1-byte name length and the name bytes. For a root "Disk" with item "a.txt", the
  // size is 2 + (3+4) + (3+5) = 17.
  size_t bytes = 2;
  for (const RecordView& level : chain) bytes += 3 + level.name_length();
  std::vector<uint8_t> path(bytes);
  write_be16(path.data(), static_cast<uint16_t>(chain.size()));
  size_t at = 2;
  for (size_t i = chain.size(); i-- > 0;) {
    write_be16(path.data() + at, chain[i].encoding());
    path[at + 2] = chain[i].name_length();
    std::string_view name = chain[i].name();
    std::copy(name.begin(), name.end(), path.begin() + static_cast<std::ptrdiff_t>(at + 3));
    at += 3 + name.size();
  }
  return path;
}

// The returned pointer belongs to the catalog's own buffer. Its length is the used bytes, not the
// capacity.
const uint8_t* catalog_image(const Catalog* catalog, uint32_t* length) {
  const Catalog& c = checked_catalog(catalog);
  if (length) *length = c.used;
  return c.image.get();
}

uint32_t catalog_header_count(const Catalog* catalog) {
  const Catalog& c = checked_catalog(catalog);
  // An image shorter than a header reports a count of 0 instead of reading past its end.
  if (c.used < kHeaderSize) return 0;
  return read_be32(c.image.get() + kCountOffset);
}

}  // namespace vh
