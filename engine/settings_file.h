// The settings file "Vellumhoard.stg" in the data folder: what the user
// arranged between runs (window frames, the Find window's place, the file
// list font, small icons, column layouts, the folder-tree width, the
// appearance). Its layout is in engine/settings_layout.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings_layout.h"

namespace vh {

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
  std::array<uint8_t, settings_layout::kLayoutSize> catalogs_layout{};  // 128, a list's column layout record
  std::array<uint8_t, settings_layout::kLayoutSize> browser_layout{};   // 160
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
