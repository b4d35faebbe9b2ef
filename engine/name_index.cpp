// Opening a name index and reading its posting lists, every length, offset
// and number checked before it is used.
#include "engine/name_index.h"

#include "engine/catalog_layout.h"
#include "engine/image_checksum.h"
#include "engine/name_index_layout.h"
#include "services/big_endian.h"
#include "services/error.h"

namespace vh {

using namespace name_index_layout;

NameIndexView open_name_index(const uint8_t* bytes, size_t length) {
  if (!bytes || length < kHeaderSize || read_be32(bytes + kMagicOffset) != kMagic) ThrowError(err::kBadFormat);
  if (read_be16(bytes + kVersionOffset) != kVersion) ThrowError(err::kBadVersion);
  NameIndexView v;
  v.item_count = read_be32(bytes + kItemCountOffset);
  v.catalog_size = read_be32(bytes + kCatalogSizeOffset);
  v.catalog_check = read_be64(bytes + kCatalogCheckOffset);
  v.key_count = read_be32(bytes + kKeyCountOffset);
  v.postings_length = read_be32(bytes + kPostingsLengthOffset);
  uint64_t expected_length = uint64_t{kHeaderSize} + uint64_t{v.key_count} * kKeySize + v.postings_length;
  if (expected_length != length) ThrowError(err::kCorrupt);
  uint64_t check = image_checksum(bytes, kCheckOffset);
  check = image_checksum(bytes + kHeaderSize, length - kHeaderSize, check);
  if (check != read_be64(bytes + kCheckOffset)) ThrowError(err::kCorrupt);
  v.keys = bytes + kHeaderSize;
  v.postings = v.keys + uint64_t{v.key_count} * kKeySize;
  // Keys strictly increasing, each a trigram of units, their lists in order
  // and inside the postings, none longer than the items there are.
  if (v.key_count == 0 && v.postings_length != 0) ThrowError(err::kCorrupt);
  uint64_t previous_key = 0;
  uint32_t previous_start = 0;
  for (uint32_t k = 0; k < v.key_count; ++k) {
    const uint8_t* entry = v.keys + uint64_t{k} * kKeySize;
    uint64_t key = read_be64(entry + kKeyTrigram);
    uint32_t start = read_be32(entry + kKeyStart);
    uint32_t items = read_be32(entry + kKeyItems);
    if ((k && key <= previous_key) || (key >> (3 * kUnitBits)) != 0) ThrowError(err::kCorrupt);
    // Every list holds one item at least, so takes one byte at least.
    if (k == 0 ? start != 0 : start <= previous_start) ThrowError(err::kCorrupt);
    if (start >= v.postings_length || items == 0 || items > v.item_count) ThrowError(err::kCorrupt);
    previous_key = key;
    previous_start = start;
  }
  return v;
}

uint64_t catalog_fingerprint(const Catalog& catalog) {
  if (!catalog.image) return 0;
  return image_checksum(catalog.image.get(), catalog.used);
}

bool name_index_matches_shape(const NameIndexView& index, const Catalog* catalog) {
  const Catalog& c = checked_catalog(catalog);
  return index.keys && index.item_count == catalog_header_count(&c) && index.catalog_size == c.used;
}

bool name_index_fits(const NameIndexView& index, const Catalog* catalog) {
  return name_index_matches_shape(index, catalog) && index.catalog_check == catalog_fingerprint(*catalog);
}

namespace {

// The number of the key for `trigram`, or key_count when there is none.
uint32_t key_of(const NameIndexView& index, uint64_t trigram) {
  uint32_t low = 0, high = index.key_count;
  while (low < high) {
    uint32_t middle = low + (high - low) / 2;
    if (read_be64(index.keys + uint64_t{middle} * kKeySize + kKeyTrigram) < trigram) low = middle + 1;
    else high = middle;
  }
  if (low < index.key_count && read_be64(index.keys + uint64_t{low} * kKeySize + kKeyTrigram) == trigram) return low;
  return index.key_count;
}

}  // namespace

uint32_t name_index_count(const NameIndexView& index, uint64_t trigram) {
  uint32_t key = key_of(index, trigram);
  return key == index.key_count ? 0 : read_be32(index.keys + uint64_t{key} * kKeySize + kKeyItems);
}

std::vector<uint32_t> name_index_items(const NameIndexView& index, uint64_t trigram) {
  std::vector<uint32_t> items;
  uint32_t low = key_of(index, trigram);
  if (low == index.key_count) return items;
  const uint8_t* entry = index.keys + uint64_t{low} * kKeySize;
  uint32_t start = read_be32(entry + kKeyStart);
  uint32_t end = low + 1 < index.key_count ? read_be32(entry + kKeySize + kKeyStart) : index.postings_length;
  uint32_t count = read_be32(entry + kKeyItems);
  // Every item takes one byte at least: a larger count is damage, and must
  // not decide how much room is made.
  if (start > end || end > index.postings_length || count > end - start) ThrowError(err::kCorrupt);
  items.reserve(count);
  const uint8_t* p = index.postings + start;
  const uint8_t* p_end = index.postings + end;
  uint64_t next = 0;  // the last item number plus 1
  while (p < p_end) {
    uint64_t delta = 0;
    for (int shift = 0;; shift += 7) {
      if (p == p_end || shift > 28) ThrowError(err::kCorrupt);
      uint8_t group = *p++;
      delta |= uint64_t{group & 0x7Fu} << shift;
      if (!(group & 0x80)) break;
    }
    next += delta;
    if (delta == 0 || next > index.item_count || items.size() == count) ThrowError(err::kCorrupt);
    items.push_back(static_cast<uint32_t>(next - 1));
  }
  if (items.size() != count) ThrowError(err::kCorrupt);
  return items;
}

}  // namespace vh
