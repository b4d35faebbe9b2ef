// The catalog image, which is also the catalog file, byte for byte.
//
//   header      48 bytes at offset 0
//   records     one per item, item 0 (the catalogued root) first, each on a
//               multiple of 4
//   index       at the index offset: count name signatures, then count
//               record offsets, all 32-bit
//
// Every multi-byte number is big-endian.
#pragma once

#include <cstdint>

namespace vh::catalog_layout {

// Header.
inline constexpr uint32_t kMagic = 0x2556695A;  // "%ViZ"
inline constexpr uint32_t kMagicOffset = 0;        // 4 bytes
inline constexpr uint32_t kVersionOffset = 4;      // 2 bytes, 1
inline constexpr uint32_t kVersion = 1;
inline constexpr uint32_t kKindOffset = 7;         // 1 byte: 1 folder, 2 fixed disk, 3 CD-ROM
inline constexpr uint32_t kCountOffset = 8;        // 4 bytes: item count
inline constexpr uint32_t kIndexOffset = 12;       // 4 bytes: offset of the item index
inline constexpr uint32_t kCataloguedOffset = 16;  // 8 bytes: time value
inline constexpr uint32_t kSignaturesOffset = 24;  // 1 byte: how raw names are signed, below
inline constexpr uint32_t kHeaderSize = 48;        // bytes 25-47 are reserved, 0

// Signature kinds (byte 24). Catalogs written before it existed hold 0 there:
// the index signs names of encoding 1 by their raw bytes. Since then, by
// their folded text (engine/name_signature.h), so a search finds them by
// letters in any case. Readers that ignore the byte still read the file.
inline constexpr uint8_t kRawBytesSigned = 0;
inline constexpr uint8_t kFoldedTextSigned = 1;

// Catalog kinds.
inline constexpr uint8_t kKindFolder = 1;
inline constexpr uint8_t kKindFixedDisk = 2;
inline constexpr uint8_t kKindCdRom = 3;

// Item record, offsets within the record.
inline constexpr uint32_t kSizeField = 0;         // 8 bytes
inline constexpr uint32_t kModifiedField = 8;     // 8 bytes, time value
inline constexpr uint32_t kCreatedField = 16;     // 8 bytes, time value
inline constexpr uint32_t kKindField = 24;        // 4 bytes, item kind flags
inline constexpr uint32_t kDescendantsField = 28; // 4 bytes
inline constexpr uint32_t kParentField = 32;      // 4 bytes, item number
inline constexpr uint32_t kReservedField = 36;    // 2 bytes, 0
inline constexpr uint32_t kEncodingField = 38;    // 1 byte, name encoding
inline constexpr uint32_t kReservedByte = 39;     // 1 byte, type flags below, else 0
inline constexpr uint32_t kTypeCodeField = 40;    // 1 byte
inline constexpr uint32_t kTypeLengthField = 41;  // 1 byte
inline constexpr uint32_t kNameLengthField = 42;  // 1 byte
inline constexpr uint32_t kCommentLengthField = 43; // 1 byte
inline constexpr uint32_t kRecordFixedSize = 44;  // name, type text and comment follow

// The bit of a record's byte 39 that marks a stored type text of encoding 1
// (UTF-8, made from an extension in another script). Catalogs written
// before it have 0 there and their type texts are Windows-1252; readers
// that ignore the byte still read the record.
inline constexpr uint8_t kTypeTextRawBytes = 0x01;

// The header plus the root's fixed part: below this, a summary is all zero.
inline constexpr uint32_t kSummaryMinimum = kHeaderSize + kRecordFixedSize;

// Record size for the three text lengths: padded to a multiple of 4.
constexpr uint32_t record_size(uint32_t name, uint32_t type, uint32_t comment) {
  return (kRecordFixedSize + name + type + comment + 3) & ~3u;
}

// Catalog options.
inline constexpr uint32_t kKeepTypeTexts = 1;
inline constexpr uint32_t kKeepComments = 2;

}  // namespace vh::catalog_layout
