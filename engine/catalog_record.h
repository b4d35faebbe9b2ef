// Reading item records out of a catalog image without ever reading outside
// it. Shared by the lookups and the search.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/catalog.h"
#include "engine/catalog_layout.h"
#include "services/big_endian.h"

namespace vh {

// One record that lies wholly inside the image.
struct RecordView {
  const uint8_t* p = nullptr;
  uint32_t offset = 0;

  uint64_t size() const { return read_be64(p + catalog_layout::kSizeField); }
  TimeValue modified() const { return static_cast<TimeValue>(read_be64(p + catalog_layout::kModifiedField)); }
  TimeValue created() const { return static_cast<TimeValue>(read_be64(p + catalog_layout::kCreatedField)); }
  uint32_t kind() const { return read_be32(p + catalog_layout::kKindField); }
  uint32_t descendants() const { return read_be32(p + catalog_layout::kDescendantsField); }
  uint32_t parent() const { return read_be32(p + catalog_layout::kParentField); }
  uint8_t encoding() const { return p[catalog_layout::kEncodingField]; }
  uint8_t type_code() const { return p[catalog_layout::kTypeCodeField]; }
  uint8_t type_length() const { return p[catalog_layout::kTypeLengthField]; }
  // The stored type text's encoding: 1 when marked UTF-8, else 0.
  uint16_t type_encoding() const {
    return type_length() && (p[catalog_layout::kReservedByte] & catalog_layout::kTypeTextRawBytes) ? 1 : 0;
  }
  uint8_t name_length() const { return p[catalog_layout::kNameLengthField]; }
  uint8_t comment_length() const { return p[catalog_layout::kCommentLengthField]; }
  std::string_view name() const {
    return {reinterpret_cast<const char*>(p) + catalog_layout::kRecordFixedSize, name_length()};
  }
  std::string_view stored_type() const {
    return {reinterpret_cast<const char*>(p) + catalog_layout::kRecordFixedSize + name_length(), type_length()};
  }
  std::string_view comment() const {
    return {reinterpret_cast<const char*>(p) + catalog_layout::kRecordFixedSize + name_length() + type_length(),
            comment_length()};
  }
};

// The record at `offset`, when its fixed part and its texts lie inside the
// first `used` bytes.
inline bool record_at(const uint8_t* image, uint32_t used, uint32_t offset, RecordView& out) {
  using namespace catalog_layout;
  if (uint64_t{offset} + kRecordFixedSize > used) return false;
  const uint8_t* p = image + offset;
  uint32_t size = record_size(p[kNameLengthField], p[kTypeLengthField], p[kCommentLengthField]);
  if (uint64_t{offset} + size > used) return false;
  out.p = p;
  out.offset = offset;
  return true;
}

// The index of a finished catalog: where its signatures and offsets are.
struct IndexView {
  uint32_t count = 0;
  const uint8_t* signatures = nullptr;
  const uint8_t* offsets = nullptr;
};

// The index described by the header, or count 0 when the header or the
// index does not fit the image.
inline IndexView index_of(const Catalog& c) {
  using namespace catalog_layout;
  IndexView v;
  if (!c.image || c.used < kHeaderSize) return v;
  uint32_t count = read_be32(c.image.get() + kCountOffset);
  uint32_t index = read_be32(c.image.get() + kIndexOffset);
  if (uint64_t{index} + uint64_t{count} * 8 > c.used) return v;
  v.count = count;
  v.signatures = c.image.get() + index;
  v.offsets = v.signatures + uint64_t{count} * 4;
  return v;
}

inline bool record_of_item(const Catalog& c, const IndexView& index, uint32_t number, RecordView& out) {
  if (number >= index.count) return false;
  return record_at(c.image.get(), c.used, read_be32(index.offsets + uint64_t{number} * 4), out);
}

// Fills a description from a record: every field is cleared first; the texts
// go only into the buffers that are given.
void decode_record(const RecordView& record, ItemDescription* description);

}  // namespace vh
