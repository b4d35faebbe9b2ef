// The settings file "Vellumhoard.stg" in the data folder: what the user
// arranged between runs (window frames, the Find window's place, the file
// list font, small icons, column layouts, the folder-tree width, the
// appearance). The whole file is scrambled with a 32-bit keystream.
//
//   0   4   magic "%STG"
//   4   4   product code "VLHD"
//   8   2   format version, 2
//   16  4   settings block offset (72)      20  4  its length (184)
//   24  4   further block offset (256)      28  4  its length (0, unused)
//   32  4   appearance block offset (256)   36  4  its length (116)
//   64  1   settings block present (1)      65  1  further block present (0)
//   66  1   appearance block present (1)
//   72  184 settings block (below)          256 116 appearance block
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vh {

namespace settings_layout {
inline constexpr uint32_t kMagic = 0x25535447;        // "%STG"
inline constexpr uint32_t kProduct = 0x564C4844;      // "VLHD"
inline constexpr uint16_t kVersion = 2;
inline constexpr uint32_t kSettingsOffset = 72;
inline constexpr uint32_t kSettingsLength = 184;
inline constexpr uint32_t kFurtherOffset = 256;
inline constexpr uint32_t kAppearanceLength = 116;
inline constexpr uint32_t kFileLength = 256 + kAppearanceLength;  // 372
inline constexpr uint32_t kMaxRead = 1'048'576;
inline constexpr uint32_t kScrambleStart = 0x5D2C91A7;
inline constexpr uint32_t kScrambleFactor = 0x06A8C1D1;
inline constexpr uint32_t kScrambleStep = 0x000040AB;
}  // namespace settings_layout

struct Frame16 {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Frame16&) const = default;
};

// The settings block.
struct SettingsValues {
  Frame16 catalogs_frame;        // 72
  Frame16 results_frame;         // 80
  Frame16 browser_frame;         // 88
  int16_t find_left = 0;         // 112
  int16_t find_top = 0;          // 114
  bool small_icons = false;      // 120-121, bit 0 of 121
  uint16_t tree_width = 0xFFFF;  // 122, 0xFFFF: not saved
  uint8_t list_font = 100;       // 126
  std::array<uint8_t, 32> catalogs_layout{};  // 128, a list's column layout record
  std::array<uint8_t, 32> browser_layout{};   // 160
  bool operator==(const SettingsValues&) const = default;
};

using AppearanceBlock = std::array<uint8_t, settings_layout::kAppearanceLength>;

// What a settings file held: each block only when it was there and sound.
struct SettingsFile {
  std::optional<SettingsValues> settings;
  std::optional<std::vector<uint8_t>> appearance;  // handed to the appearance selection as it is
};

// The same operation scrambles and unscrambles: whole 32-bit words from
// offset 0 are combined with the keystream; a tail of 1-3 bytes stays.
void scramble_settings(std::vector<uint8_t>& bytes);

// The scrambled bytes of a settings file.
std::vector<uint8_t> encode_settings(const SettingsValues& values, const AppearanceBlock& appearance);

// Reads scrambled bytes. Nothing comes back for a file that is too short,
// foreign or of another version (`problem` then says why); a block that
// lies outside the file is left out.
SettingsFile decode_settings(std::vector<uint8_t> bytes, std::string* problem = nullptr);

// Reads "Vellumhoard.stg" in `folder`. A missing file gives an empty result
// with no problem; an unreadable, damaged or foreign one gives an empty
// result and says why in `problem`. Reading and writing first remove the
// hidden copies that interrupted writes of processes no longer running
// left in the folder.
SettingsFile read_settings_file(const std::string& folder, std::string* problem = nullptr);

// Writes "Vellumhoard.stg" in `folder`: the new file replaces the old one in
// one step, so a failure (a full disk) leaves the old settings as they were.
// Raises the error with the file's path.
void write_settings_file(const std::string& folder, const SettingsValues& values, const AppearanceBlock& appearance);

}  // namespace vh
