// Appearances: the colour table, control pictures and icon set everything is
// drawn with. The program carries a default appearance block and fifteen
// built-in colour themes; further appearance files can sit in the folder
// "Appearances" beside the program. The choice is kept in an appearance
// selection, which the settings file stores as a 116-byte record.
//
// Appearance data ("%QAP", big-endian): 0 magic, 4 version 1, 8 platform
// tag (0, 'MSFT' or 'MACX'), 44 + 8k offset and length of section k + 1
// (1 to 5: 2 control pictures, 3 colour table, 4 icon set), 126: 1 in
// built-in themes. The header is 136 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>


namespace vh {

inline constexpr size_t kAppearanceHeaderSize = 136;
inline constexpr size_t kColourTableSize = 816;  // 204 colours of 4 bytes
inline constexpr size_t kControlPicturesMinimum = 2112;
inline constexpr size_t kIconSetEntries = 192;
inline constexpr uint32_t kHiddenTheme = 0x83081B4F;
inline constexpr int kBuiltInThemes = 15;

// The default appearance block linked into the program.
std::span<const uint8_t> default_appearance();

// Checks appearance data; raises err::kCorrupt, err::kBadFormat or err::kBadVersion as the data is
// damaged, of another format or of another version.
void validate_appearance(std::span<const uint8_t> data);
// Validates and installs (an empty span installs the default colours with
// no control pictures and no icon set). The data must outlive its
// installation. Redraws every window through the redraw hook.
void apply_appearance(std::span<const uint8_t> data);
void set_redraw_hook(void (*hook)());

// What is installed now.
uint32_t theme_colour(unsigned number);  // 0x00RRGGBB; 0 beyond 203
std::span<const uint8_t> installed_control_pictures();
std::span<const uint8_t> installed_icon_set();

// The built-in themes: names of list items 0 to 15, and the expansion of a
// theme's compact blob (theme numbers 1-15 and the hidden one) into 952
// bytes of appearance data. Other numbers raise err::kNoSuchItem.
const char* built_in_theme_name(int item);
std::vector<uint8_t> expand_theme(uint32_t number);
// The expansion rule itself, over any blob (a damaged blob leaves the colour
// table zero).
std::vector<uint8_t> expand_theme_blob(std::span<const uint8_t> blob);

// Platform check: true when the data is made for another platform (tag
// 'MACX'); with `show`, an alert says so.
bool made_for_other_platform(std::span<const uint8_t> data, bool show);

// The appearance selection.
class AppearanceSelection {
 public:
  static constexpr uint32_t kValidMark = 0xAAB8D4DB;
  static constexpr size_t kRecordSize = 116;
  static constexpr size_t kMaxFileBytes = 33'554'432;

  AppearanceSelection();
  ~AppearanceSelection();

  // An entry of the appearance list.
  struct Item {
    std::string text;
    uint16_t encoding = 0;
    bool is_file = false;
    bool separator = false;
  };
  // The list the Settings window offers, and the entry to select: the
  // default, a separator and the files of "Appearances" (sorted); or, when
  // that folder is missing or empty, the 16 built-in names.
  std::vector<Item> list(size_t* selected) const;
  // Chooses list item `number` (or the hidden theme number). Errors are
  // raised and the previous appearance stays.
  void choose(const std::vector<Item>& items, uint32_t number);

  std::vector<uint8_t> save() const;
  // Ignores records shorter than 116 bytes or with another magic; errors
  // while applying are shown in an alert and the default stays.
  void load(std::span<const uint8_t> record);

  uint32_t mark() const { return mark_; }
  const std::string& name() const { return name_; }
  uint16_t encoding() const { return encoding_; }
  uint8_t theme() const { return theme_; }

 private:
  void install(std::vector<uint8_t> data, const std::string& name, uint16_t encoding, uint8_t theme);
  std::vector<uint8_t> read_appearance_file(const std::string& name, uint16_t encoding) const;

  uint32_t mark_ = kValidMark;
  uint16_t encoding_ = 0;
  std::string name_;
  std::vector<uint8_t> data_;
  uint8_t theme_ = 0;
};

}  // namespace vh
