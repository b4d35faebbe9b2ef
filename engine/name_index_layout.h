// The name index file: the trigrams of every item's name in one catalog,
// derived from the catalog and kept beside it so a search reads only the
// items that hold a query's trigrams.
//
//   header      40 bytes at offset 0
//   keys        key count entries of 16 bytes, in increasing key order:
//               the trigram (8 bytes), where its items start in the
//               postings (4 bytes) and how many items it has (4 bytes)
//   postings    per key, its item numbers in increasing order, each as the
//               difference from the one before (the first as the item
//               number plus 1), in 7-bit groups, low group first, the high
//               bit set on every group but the last
//
// A trigram is three consecutive search units (engine/search_text.h) of a
// name's text, each below 2^21, packed as first << 42 | second << 21 |
// third. Every multi-byte number is big-endian.
#pragma once

#include <cstdint>

namespace vh::name_index_layout {

inline constexpr uint32_t kMagic = 0x2556694E;       // "%ViN"
inline constexpr uint32_t kMagicOffset = 0;          // 4 bytes
inline constexpr uint32_t kVersionOffset = 4;        // 2 bytes
inline constexpr uint16_t kVersion = 1;              // bytes 6-7 reserved, 0
inline constexpr uint32_t kItemCountOffset = 8;      // 4 bytes: the catalog's item count
inline constexpr uint32_t kCatalogSizeOffset = 12;   // 4 bytes: the catalog image's length
inline constexpr uint32_t kCatalogCheckOffset = 16;  // 8 bytes: checksum of the whole catalog image
inline constexpr uint32_t kKeyCountOffset = 24;      // 4 bytes
inline constexpr uint32_t kPostingsLengthOffset = 28;  // 4 bytes
inline constexpr uint32_t kCheckOffset = 32;         // 8 bytes: checksum of bytes 0-31 and everything after the header
inline constexpr uint32_t kHeaderSize = 40;

inline constexpr uint32_t kKeySize = 16;
inline constexpr uint32_t kKeyTrigram = 0;   // 8 bytes
inline constexpr uint32_t kKeyStart = 8;     // 4 bytes, from the start of the postings
inline constexpr uint32_t kKeyItems = 12;    // 4 bytes

inline constexpr int kUnitBits = 21;
inline constexpr uint64_t kUnitMask = (uint64_t{1} << kUnitBits) - 1;

constexpr uint64_t trigram(char32_t a, char32_t b, char32_t c) {
  return (uint64_t{a} << (2 * kUnitBits)) | (uint64_t{b} << kUnitBits) | uint64_t{c};
}

}  // namespace vh::name_index_layout
