// The settings file "Vellumhoard.stg", byte for byte (after unscrambling:
// the whole file is combined with a 32-bit keystream, see
// scramble_settings).
//
//   header            64 bytes at offset 0: magic, product, version and
//                     three block references (offset, length)
//   presence bytes    64-66: one per block, 1 when the block is there
//   settings block    184 bytes at offset 72
//   appearance block  116 bytes at offset 256
//
// Every multi-byte number is big-endian. Reserved bytes are written 0 and
// not read.
#pragma once

#include <cstdint>

namespace vh::settings_layout {

// Header.
inline constexpr uint32_t kMagic = 0x25535447;      // "%STG"
inline constexpr uint32_t kMagicOffset = 0;         // 4 bytes
inline constexpr uint32_t kProduct = 0x564C4844;    // "VLHD"
inline constexpr uint32_t kProductOffset = 4;       // 4 bytes
inline constexpr uint16_t kVersion = 2;
inline constexpr uint32_t kVersionOffset = 8;       // 2 bytes; 10-15 reserved

// Block references: 4 bytes offset, then 4 bytes length, each.
inline constexpr uint32_t kSettingsRef = 16;        // the settings block
inline constexpr uint32_t kFurtherRef = 24;         // a further block, unused: length 0
inline constexpr uint32_t kAppearanceRef = 32;      // the appearance block; 40-63 reserved

// Presence bytes.
inline constexpr uint32_t kSettingsPresent = 64;    // 1
inline constexpr uint32_t kFurtherPresent = 65;     // 0
inline constexpr uint32_t kAppearancePresent = 66;  // 1; 67-71 reserved

// The settings block: its fields stand at fixed places in the file.
inline constexpr uint32_t kSettingsOffset = 72;
inline constexpr uint32_t kSettingsLength = 184;
inline constexpr uint32_t kFrameSize = 8;           // left, top, right, bottom: 2 bytes each, signed
inline constexpr uint32_t kCatalogsFrame = 72;      // the Catalogs window
inline constexpr uint32_t kResultsFrame = 80;       // the search results window
inline constexpr uint32_t kBrowserFrame = 88;       // browsers opened next; 96-111 reserved
inline constexpr uint32_t kFindLeft = 112;          // 2 bytes, signed: the Find window's place
inline constexpr uint32_t kFindTop = 114;           // 2 bytes, signed; 116-119 reserved
inline constexpr uint32_t kSmallIcons = 121;        // bit 0, the low byte of a 2-byte field at 120
inline constexpr uint32_t kTreeWidth = 122;         // 2 bytes, 0xFFFF: not saved
inline constexpr uint32_t kListFont = 126;          // 1 byte, the list font's number; 124-125, 127 reserved
inline constexpr uint32_t kLayoutSize = 32;         // a list's column layout record
inline constexpr uint32_t kCatalogsLayout = 128;    // the Catalogs window's columns
inline constexpr uint32_t kBrowserLayout = 160;     // the browsers' columns
inline constexpr uint32_t kSettingsEnd = kBrowserLayout + kLayoutSize;  // 192; 192-255 reserved

// The appearance block, after the further block's place.
inline constexpr uint32_t kFurtherOffset = 256;
inline constexpr uint32_t kAppearanceLength = 116;
inline constexpr uint32_t kFileLength = kFurtherOffset + kAppearanceLength;

// A larger file is read only this far.
inline constexpr uint32_t kMaxRead = 1'048'576;

// The keystream: state = state * factor + step, from start, one word per
// 4 bytes.
inline constexpr uint32_t kScrambleStart = 0x5D2C91A7;
inline constexpr uint32_t kScrambleFactor = 0x06A8C1D1;
inline constexpr uint32_t kScrambleStep = 0x000040AB;

static_assert(kAppearanceRef + 8 <= kSettingsPresent, "the block references end before the presence bytes");
static_assert(kAppearancePresent < kSettingsOffset, "the presence bytes lie before the settings block");
static_assert(kCatalogsFrame == kSettingsOffset, "the settings block starts with the Catalogs frame");
static_assert(kResultsFrame == kCatalogsFrame + kFrameSize && kBrowserFrame == kResultsFrame + kFrameSize);
static_assert(kFindTop == kFindLeft + 2 && kTreeWidth + 2 <= kListFont);
static_assert(kBrowserLayout == kCatalogsLayout + kLayoutSize);
static_assert(kSettingsEnd <= kSettingsOffset + kSettingsLength, "the fields lie inside the settings block");
static_assert(kSettingsOffset + kSettingsLength == kFurtherOffset, "the settings block ends where the next begins");
static_assert(kFileLength == 372);

}  // namespace vh::settings_layout
