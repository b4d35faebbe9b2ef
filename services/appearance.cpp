// Validating, installing and choosing appearances.
#include "services/appearance.h"

#include <cstring>

#include "resources/embedded.h"
#include "services/alerts.h"
#include "services/big_endian.h"
#include "services/encoding.h"
#include "services/error.h"
#include "services/file_system.h"
#include "services/folder_listing.h"
#include "services/picture_format.h"

namespace vh {
namespace {

// The signature checked at byte 0 of appearance data, and the platform tag at byte 8 that marks
// data as made for another platform.
constexpr uint32_t kMagic = 0x25514150;  // "%QAP"
constexpr uint32_t kTagOtherPlatform = 0x4D414358;  // 'MACX'

// The installed appearance: spans into the applied data, left empty when a section is absent, and
// the colour table pointer, which every path here sets to a non-null table once ensure_initialised
// has run.
struct Installed {
  std::span<const uint8_t> pictures;
  std::span<const uint8_t> icons;
  const uint8_t* colours = nullptr;  // 816 bytes
};
Installed g_installed;
bool g_initialised = false;
void (*g_redraw)() = nullptr;

struct Section {
  uint32_t offset, length;
};
// Section headers start at byte 44, eight bytes each: section 3's offset is read at 44 + 16 = 60
// and its length at 64. Callers must already know the data holds the whole header.
Section section(std::span<const uint8_t> data, int number) {
  const uint8_t* h = data.data() + 44 + 8 * (number - 1);
  return {read_be32(h), read_be32(h + 4)};
}

// A control picture at `offset` of the section must fit in it whole.
bool control_picture_fits(std::span<const uint8_t> s, uint32_t offset) {
  // The 20-byte picture header gives width and height at 0 and 2, the mask depth in the low four
  // bits of byte 4, the depth at 5, and byte 6 plus one four-byte entries after the header. Sums
  // are 64-bit so 16384 by 16384 pictures cannot wrap.
  if (uint64_t{offset} + 20 > s.size()) return false;
  const uint8_t* p = s.data() + offset;
  uint32_t w = read_be16(p), h = read_be16(p + 2), mask = p[4] & 15, depth = p[5], n = uint32_t{p[6]} + 1;
  if (w == 0 || w > 16384 || h == 0 || h > 16384 || !known_picture_depth(depth)) return false;
  if (!known_mask_depth(mask)) return false;
  // Masks of depth 0 or 1 add no rows. Example: w = h = 16, n = 2 needs 20 + 8 + 16 × (row bytes
  // of the depth + mask row bytes).
  uint64_t mask_row = mask > 1 ? picture_row_bytes(w, mask) : 0;
  uint64_t need = 20 + 4ull * n + uint64_t{h} * (picture_row_bytes(w, depth) + mask_row);
  return uint64_t{offset} + need <= s.size();
}

// The default block's colour table, found through its own section header; the default block is not
// validated here.
const uint8_t* default_colours() {
  std::span<const uint8_t> d = default_appearance();
  return d.data() + section(d, 3).offset;
}

// Lazy set-up on first use, so readers called before any apply_appearance still see the default
// colours.
void ensure_initialised() {
  if (g_initialised) return;
  g_initialised = true;
  g_installed.colours = default_colours();
}

// The compact theme blobs: for themes 1-15 and then the hidden one, a
// 16-bit length and the blob.
std::span<const uint8_t> theme_blob(uint32_t number) {
  // Records are walked from the start; theme 3 skips two length-prefixed blobs. Running out of
  // bytes before the wanted index raises err::kMissingResource.
  size_t index;
  if (number >= 1 && number <= 15) index = number - 1;
  else if (number == kHiddenTheme) index = 15;
  else ThrowError(err::kNoSuchItem);
  size_t at = 0;
  for (size_t i = 0;; ++i) {
    if (at + 2 > vh_themes_size) ThrowError(err::kMissingResource);
    size_t length = read_be16(vh_themes + at);
    if (i == index) return {vh_themes + at + 2, length};
    at += 2 + length;
  }
}

const char* const kThemeNames[16] = {
    "Evil Chiaroscuro", "Alternate Romp", "Amber CRT", "Blue Jeans", "Blue Tram Caf\xE9", "Bubblegum Crisis",
    "Chocolate Raspberry", "Mach Lavender", "Oxygen", "Sunset Chiaroscuro", "Techno Electric",
    "The Dream Scheme (Blue)", "The Dream Scheme (Green)", "The Dream Scheme (Purple)", "Tropical Water",
    "Turquoise Hilites"};

// At most 95 bytes, so the name at byte 21 of the settings record ends within its 116 bytes.
std::string cut95(const std::string& s) { return s.substr(0, std::min<size_t>(s.size(), 95)); }

}  // namespace

std::span<const uint8_t> default_appearance() { return {vh_default_qap, vh_default_qap_size}; }

void validate_appearance(std::span<const uint8_t> data) {
  // Size is checked first so the magic, version and section headers read below lie inside the
  // data.
  if (data.size() < kAppearanceHeaderSize) ThrowError(err::kCorrupt);
  if (read_be32(data.data()) != kMagic) ThrowError(err::kBadFormat);
  if (read_be16(data.data() + 4) != 1) ThrowError(err::kBadVersion);
  // Each of the five sections must lie inside the data, with the sum taken in 64 bits, and start
  // at a multiple of 4.
  for (int k = 1; k <= 5; ++k) {
    Section s = section(data, k);
    if (s.offset > data.size() || s.length > data.size() || uint64_t{s.offset} + s.length > data.size() ||
        s.offset % 4 != 0)
      ThrowError(err::kCorrupt);
  }
  Section pictures = section(data, 2);
  if (pictures.length > 0) {
    // The section starts with 512 four-byte offsets at byte 64, so 64 + 2048 = 2112 bytes must be
    // present before the table is read. A zero slot is empty; others are offsets from the section
    // start.
    if (pictures.length < kControlPicturesMinimum) ThrowError(err::kCorrupt);
    std::span<const uint8_t> s = data.subspan(pictures.offset, pictures.length);
    for (int slot = 0; slot < 512; ++slot) {
      uint32_t offset = read_be32(s.data() + 64 + 4 * slot);
      if (offset && !control_picture_fits(s, offset)) ThrowError(err::kCorrupt);
    }
  }
  Section colours = section(data, 3);
  // A colour table is either absent, leaving the default in use, or holds all 204 entries.
  if (colours.length > 0 && colours.length < kColourTableSize) ThrowError(err::kCorrupt);
}

void apply_appearance(std::span<const uint8_t> data) {
  ensure_initialised();
  // Built aside and copied in only after validation, so a throw leaves the previous appearance
  // installed and no redraw happens.
  Installed next;
  if (data.empty()) {
    next.colours = default_colours();
  } else {
    validate_appearance(data);
    Section p = section(data, 2), c = section(data, 3), i = section(data, 4);
    if (p.length) next.pictures = data.subspan(p.offset, p.length);
    if (i.length) next.icons = data.subspan(i.offset, i.length);
    next.colours = c.length ? data.data() + c.offset : default_colours();
  }
  g_installed = next;
  // The redraw runs after the new state is in place, so redrawn windows read the new colours.
  if (g_redraw) g_redraw();
}

void set_redraw_hook(void (*hook)()) { g_redraw = hook; }

uint32_t theme_colour(unsigned number) {
  ensure_initialised();
  if (number >= 204) return 0;
  // Only the low three bytes of each entry are used: number 5 reads bytes 20 to 23, and 00 12 34
  // 56 gives 0x123456.
  const uint8_t* c = g_installed.colours + 4 * number;
  return (uint32_t{c[1]} << 16) | (uint32_t{c[2]} << 8) | c[3];
}

std::span<const uint8_t> installed_control_pictures() {
  ensure_initialised();
  return g_installed.pictures;
}

std::span<const uint8_t> installed_icon_set() {
  ensure_initialised();
  return g_installed.icons;
}

const char* built_in_theme_name(int item) { return item >= 0 && item < 16 ? kThemeNames[item] : nullptr; }

std::vector<uint8_t> expand_theme_blob(std::span<const uint8_t> blob) {
  // 136 header bytes plus the 816-byte table, which section 3 places right after the header.
  std::vector<uint8_t> out(kAppearanceHeaderSize + kColourTableSize, 0);
  write_be32(out.data(), kMagic);
  write_be16(out.data() + 4, 1);
  write_be32(out.data() + 44 + 16, kAppearanceHeaderSize);  // section 3
  write_be32(out.data() + 44 + 20, kColourTableSize);
  out[126] = 1;
  // Blob layout: byte 0 is the palette size n, byte 1 must be 204, then n RGB triples from byte 2
  // and 204 palette indices from 2 + 3n. With n = 2 the indices start at 8 and at least 212 bytes
  // are needed.
  if (blob.size() < 16 || blob[1] != 204) return out;
  size_t n = blob[0];
  if (blob.size() < 206 + 3 * n) return out;
  for (size_t number = 0; number < 204; ++number) {
    size_t index = blob[2 + 3 * n + number];
    // An index outside the palette leaves that colour zero.
    if (index >= n) continue;
    uint8_t* c = out.data() + kAppearanceHeaderSize + 4 * number;
    c[1] = blob[2 + 3 * index];
    c[2] = blob[3 + 3 * index];
    c[3] = blob[4 + 3 * index];
  }
  return out;
}

std::vector<uint8_t> expand_theme(uint32_t number) { return expand_theme_blob(theme_blob(number)); }

bool made_for_other_platform(std::span<const uint8_t> data, bool show) {
  // Too short data or another signature is never reported as foreign.
  if (data.size() < kAppearanceHeaderSize || read_be32(data.data()) != kMagic) return false;
  if (read_be32(data.data() + 8) != kTagOtherPlatform) return false;
  if (show) {
    AlertRequest request;
    request.picture_kind = AlertPicture::kError;
    request.beep = true;
    request.message = "This appearance file cannot be used on your current operating system.";
    request.commands[0] = kAlertCommandClose;
    show_alert(request);
  }
  return true;
}

AppearanceSelection::AppearanceSelection() { ensure_initialised(); }
// choose refuses any object whose mark is not kValidMark.
AppearanceSelection::~AppearanceSelection() { mark_ = 0; }

std::vector<AppearanceSelection::Item> AppearanceSelection::list(size_t* selected) const {
  std::vector<Item> items;
  if (selected) *selected = 0;
  try {
    RefPtr folder(open_folder(Base::program(), {}, "Appearances", 0, 0));
    FolderListing listing = list_folder(folder.get(), true);
    // The default entry, then a separator with empty text.
    items.push_back({kThemeNames[0], 0, false, false});
    items.push_back({"", 0, false, true});
    for (const ListingEntry& e : listing.entries) {
      uint32_t kind = e.description.kind;
      // Only plain files and aliases are offered; aliases to folders or to missing items are left
      // out.
      if (kind != item_kind::kFile && !(kind & item_kind::kAlias)) continue;
      if (kind & (item_kind::kAliasFolder | item_kind::kAliasMissing)) continue;
      items.push_back({std::string(listing.name(e)), e.description.name_encoding, true, false});
      // The selected index counts the two leading entries, so the first file is item 2.
      if (selected && !name_.empty() && items.back().text == name_) *selected = items.size() - 1;
    }
    // With only the default and the separator, the built-in list is offered instead, as when the
    // folder cannot be opened.
    if (items.size() > 2) return items;
  } catch (const SError&) {
    // No folder: the built-in list.
  }
  items.clear();
  for (int i = 0; i < 16; ++i) {
    items.push_back({kThemeNames[i], 0, false, false});
    if (selected && !name_.empty() && name_ == kThemeNames[i]) *selected = static_cast<size_t>(i);
  }
  return items;
}

void AppearanceSelection::install(std::vector<uint8_t> data, const std::string& name, uint16_t encoding,
                                  uint8_t theme) {
  // Applying first validates and may throw while the members still describe the old choice. Moving
  // the vector afterwards keeps its buffer, so the spans just installed stay valid while data_
  // owns it.
  apply_appearance(data);  // raises before anything changes
  data_ = std::move(data);
  name_ = cut95(name);
  encoding_ = encoding;
  theme_ = theme;
}

std::vector<uint8_t> AppearanceSelection::read_appearance_file(const std::string& name, uint16_t encoding) const {
  RefPtr folder(open_folder(Base::program(), {}, "Appearances", 0, 0));
  RefPtr file(open_file(Base::of(folder.get()), {}, name, encoding, open_flags::kPlainFileOnly));
  // Reads at most kMaxFileBytes (32 MiB) from the start of the file.
  ReadResult r = read_file(file.get(), 0, kMaxFileBytes, 0);
  return std::vector<uint8_t>(r.data.get(), r.data.get() + r.count);
}

void AppearanceSelection::choose(const std::vector<Item>& items, uint32_t number) {
  if (mark_ != kValidMark) ThrowError(err::kInvalidObject);
  // The hidden theme number lies far beyond any list, so it is handled before the range check.
  if (number == kHiddenTheme) {
    install(expand_theme(kHiddenTheme), "", 0, 0);
    return;
  }
  if (number == 0) {
    // Item 0 restores the default colours with no pictures or icons and clears the remembered
    // choice.
    apply_appearance({});
    data_.clear();
    name_.clear();
    encoding_ = 0;
    theme_ = 0;
    return;
  }
  if (number >= items.size()) ThrowError(err::kNoSuchItem);
  const Item& item = items[number];
  if (!item.is_file) {
    // Built-in items use their list index as theme number, and only 1 to 15 have blobs.
    if (number > 15) ThrowError(err::kNoSuchItem);
    install(expand_theme(number), item.text, item.encoding, static_cast<uint8_t>(number));
    return;
  }
  // A foreign file shows its alert and changes nothing. Read or validation errors are raised again
  // naming the file in UTF-8.
  try {
    std::vector<uint8_t> data = read_appearance_file(item.text, item.encoding);
    if (made_for_other_platform(data, true)) return;
    install(std::move(data), item.text, item.encoding, 0);
  } catch (const SError&) {
    // The report names the file.
    rethrow_about(item.encoding == 0 ? cp1252_to_utf8(item.text) : item.text);
  }
}

std::vector<uint8_t> AppearanceSelection::save() const {
  std::vector<uint8_t> r(kRecordSize, 0);
  // Record layout: four signature bytes, the theme at 16, the name encoding at 18, the name length
  // at 20 and the name from 21.
  r[0] = 0xB7, r[1] = 0x1A, r[2] = 0x00, r[3] = 0x02;
  r[16] = theme_;
  write_be16(r.data() + 18, encoding_);
  r[20] = static_cast<uint8_t>(name_.size());
  std::memcpy(r.data() + 21, name_.data(), name_.size());
  return r;
}

void AppearanceSelection::load(std::span<const uint8_t> record) {
  // Short records and other signatures are ignored, leaving the current appearance.
  if (record.size() < kRecordSize) return;
  if (record[0] != 0xB7 || record[1] != 0x1A || record[2] != 0x00 || record[3] != 0x02) return;
  uint8_t theme = record[16];
  uint16_t encoding = read_be16(record.data() + 18);
  // The length byte is capped at 95 so the read stays within the 116-byte record.
  std::string name(reinterpret_cast<const char*>(record.data()) + 21, std::min<size_t>(record[20], 95));
  try {
    // A theme number wins over a name; a record with neither installs nothing.
    if (theme != 0) install(expand_theme(theme), name, encoding, theme);
    else if (!name.empty()) install(read_appearance_file(name, encoding), name, encoding, 0);
  } catch (const SError& e) {
    AlertRequest request;
    request.picture_kind = AlertPicture::kCaution;
    request.beep = true;
    request.title = "Error";
    std::string message = "An error occurred while loading the Appearance file:\r\r" + ErrorText(e);
    // The alert text is cut to 255 bytes.
    request.message = message.substr(0, 255);
    request.commands[0] = kAlertCommandClose;
    show_alert(request);
  }
}

}  // namespace vh
