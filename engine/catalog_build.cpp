// Building a catalog image: the header, one record per item in visiting
// order, the folder totals, and the item index at the end.
#include <algorithm>
#include <cstring>

#include "engine/catalog.h"
#include "engine/catalog_layout.h"
#include "services/big_endian.h"
#include "engine/name_signature.h"
#include "services/error.h"
#include "services/file_types.h"

namespace vh {

using namespace catalog_layout;

namespace {

constexpr uint32_t kInitialCapacity = 131'072;
// Room kept free before each record; every record is smaller than this.
constexpr uint32_t kAppendReserve = 1024;
// The largest possible record, with every text cut to 255 bytes, fits in the reserve, so
// make_room's single check before an append covers any record.
static_assert(record_size(255, 255, 255) < kAppendReserve);

void resize_image(Catalog& c, uint32_t new_capacity) {
  // At least one byte is asked for so that a zero capacity still yields a block. When realloc
  // fails, the old block stays owned and the capacity is unchanged.
  void* grown = std::realloc(c.image.get(), new_capacity ? new_capacity : 1);
  if (!grown) ThrowError(err::kOutOfMemory);
  (void)c.image.release();
  c.image.reset(static_cast<uint8_t*>(grown));
  c.capacity = new_capacity;
}

// Grows by half of the current size at least, so building a catalog of
// millions of items copies its image only a few dozen times.
void make_room(Catalog& c) {
  // Example: with used 130,100 and capacity 131,072, 130,100 + 1,024 passes the capacity, so the
  // image grows to 131,072 + max(131,072, 65,536) = 262,144, and the next growth gives 393,216.
  if (uint64_t{c.used} + kAppendReserve <= c.capacity) return;
  uint64_t grown = uint64_t{c.capacity} + std::max<uint64_t>(kInitialCapacity, c.capacity / 2);
  if (grown > c.image_limit) grown = c.image_limit;
  resize_image(c, static_cast<uint32_t>(grown));
}

}  // namespace

void catalog_begin_image(Catalog* catalog, uint8_t kind, TimeValue catalogued) {
  Catalog& c = checked_catalog(catalog);
  // Must be called exactly once before any append. The zeroed header leaves the item count and
  // index offset at 0 until catalog_build_index writes them.
  if (c.image) ThrowError(err::kProtocolBreach);
  uint32_t capacity = kInitialCapacity;
  if (capacity > c.image_limit) capacity = static_cast<uint32_t>(c.image_limit);
  if (capacity < kHeaderSize) ThrowError(err::kLimitExceeded);
  resize_image(c, capacity);
  std::memset(c.image.get(), 0, kHeaderSize);
  uint8_t* h = c.image.get();
  write_be32(h + kMagicOffset, kMagic);
  write_be16(h + kVersionOffset, kVersion);
  h[kKindOffset] = kind;
  write_be64(h + kCataloguedOffset, static_cast<uint64_t>(catalogued));
  // Marks that names of encoding 1 carry folded-text signatures; check_catalog reads this byte to
  // choose which signature to expect.
  h[kSignaturesOffset] = kFoldedTextSigned;
  c.used = kHeaderSize;
  c.running_total = 0;
  c.item_count = 0;
  c.pending_signatures.clear();
  c.pending_offsets.clear();
}

uint32_t catalog_append(Catalog* catalog, const ItemDescription& item, uint32_t parent) {
  return catalog_append_texts(catalog, item, item.name ? item.name->view() : std::string_view(),
                              item.type_text ? item.type_text->view() : std::string_view(),
                              item.comment ? item.comment->view() : std::string_view(), parent);
}

uint32_t catalog_append_texts(Catalog* catalog, const ItemDescription& item, std::string_view name,
                              std::string_view type, std::string_view comment, uint32_t parent,
                              int known_type_code) {
  Catalog& c = checked_catalog(catalog);
  if (!c.image) ThrowError(err::kProtocolBreach);
  // Each text length is stored in one byte, so longer texts are cut to 255 bytes.
  if (name.size() > 255) name = name.substr(0, 255);
  if (type.size() > 255) type = type.substr(0, 255);
  if (comment.size() > 255) comment = comment.substr(0, 255);
  uint8_t type_code =
      known_type_code >= 0 ? static_cast<uint8_t>(known_type_code) : type_code_for_type(type);
  // A type found in the file type table is stored only as its code. Its text is kept only for a
  // type not in the table, and only when kKeepTypeTexts is set.
  if (type_code != 0 || !(c.options & kKeepTypeTexts)) type = {};
  if (!(c.options & kKeepComments)) comment = {};

  uint32_t size = record_size(static_cast<uint32_t>(name.size()), static_cast<uint32_t>(type.size()),
                              static_cast<uint32_t>(comment.size()));
  // The finished image holds this record, every record so far and an index
  // entry of 8 bytes per item; all of it must stay addressable by 32-bit
  // offsets. Refuse the item rather than let an offset wrap.
  uint64_t finished = uint64_t{c.used} + size + 8 * (uint64_t{c.item_count} + 1);
  if (finished > c.image_limit) ThrowError(err::kLimitExceeded);
  make_room(c);

  uint32_t offset = c.used;
  uint8_t* r = c.image.get() + offset;
  // The record's last 4 bytes are zeroed before its fields and texts are written.
  std::memset(r + size - 4, 0, 4);  // the padding
  write_be64(r + kSizeField, item.size);
  write_be64(r + kModifiedField, static_cast<uint64_t>(item.modified));
  write_be64(r + kCreatedField, static_cast<uint64_t>(item.created));
  write_be32(r + kKindField, item.kind);
  // Stays 0 until catalog_finish_folder patches it; a plain file keeps 0.
  write_be32(r + kDescendantsField, 0);
  write_be32(r + kParentField, parent);
  write_be16(r + kReservedField, 0);
  r[kEncodingField] = static_cast<uint8_t>(item.name_encoding);
  // A stored type text of encoding 1 is marked; nothing else is kept there.
  r[kReservedByte] = !type.empty() && item.second_encoding == 1 ? kTypeTextRawBytes : 0;
  r[kTypeCodeField] = type_code;
  r[kTypeLengthField] = static_cast<uint8_t>(type.size());
  r[kNameLengthField] = static_cast<uint8_t>(name.size());
  r[kCommentLengthField] = static_cast<uint8_t>(comment.size());
  uint8_t* text = r + kRecordFixedSize;
  if (!name.empty()) std::memcpy(text, name.data(), name.size());
  text += name.size();
  if (!type.empty()) std::memcpy(text, type.data(), type.size());
  text += type.size();
  if (!comment.empty()) std::memcpy(text, comment.data(), comment.size());

  c.used += size;
  // Only plain files add to the running total; catalog_finish_folder derives each folder's size
  // from differences of it.
  if (item.kind & item_kind::kFile) c.running_total += item.size;
  ++c.item_count;
  // The signature is chosen the same way check_catalog recomputes it, so the index entry matches
  // the stored, possibly cut, name.
  c.pending_signatures.push_back(item.name_encoding == 1 ? folded_text_signature(name) : name_signature(name));
  c.pending_offsets.push_back(offset);
  return offset;
}

void catalog_finish_folder(Catalog* catalog, uint32_t folder_number, uint32_t record_offset,
                           uint64_t total_at_entry) {
  Catalog& c = checked_catalog(catalog);
  if (!c.image || uint64_t{record_offset} + kRecordFixedSize > c.used || folder_number >= c.item_count)
    ThrowError(err::kProtocolBreach);
  uint8_t* r = c.image.get() + record_offset;
  // Example: folder 3 was appended when the count became 4. If five more items follow, item_count
  // is 9 and the folder gets 9 − 4 = 5 descendants. Its size is the running total minus
  // total_at_entry, the total captured when the folder was appended.
  write_be32(r + kDescendantsField, c.item_count - (folder_number + 1));
  write_be64(r + kSizeField, c.running_total - total_at_entry);
}

void catalog_build_index(Catalog* catalog) {
  Catalog& c = checked_catalog(catalog);
  if (!c.image) ThrowError(err::kProtocolBreach);
  uint32_t n = c.item_count;
  uint32_t end = c.used;
  uint64_t total = uint64_t{end} + 8 * uint64_t{n};
  if (total > c.image_limit) ThrowError(err::kLimitExceeded);
  // Resizing to the exact final length also drops the spare capacity. Example: end 10,000 and 100
  // items give signatures at 10,000–10,399, offsets at 10,400–10,799, and a total of 10,800.
  resize_image(c, static_cast<uint32_t>(total));
  uint8_t* image = c.image.get();
  write_be32(image + kCountOffset, n);
  write_be32(image + kIndexOffset, end);
  uint8_t* signatures = image + end;
  uint8_t* offsets = signatures + 4 * uint64_t{n};
  if (c.pending_signatures.size() != n || c.pending_offsets.size() != n) ThrowError(err::kProtocolBreach);
  for (uint32_t i = 0; i < n; ++i) {
    write_be32(signatures + 4 * uint64_t{i}, c.pending_signatures[i]);
    write_be32(offsets + 4 * uint64_t{i}, c.pending_offsets[i]);
  }
  // Assigning empty vectors releases their memory, not just their contents.
  c.pending_signatures = {};
  c.pending_offsets = {};
  c.used = static_cast<uint32_t>(total);
  // 255 marks the catalog as finished.
  c.scan_state = 255;
}

}  // namespace vh
