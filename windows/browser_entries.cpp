// The entries of a browser's folder: reading them, filtering and sorting.
#include "windows/browser_entries.h"

#include <span>

#include "framework/controls/typed_text.h"
#include "framework/lists/list_sort.h"
#include "services/case_fold.h"
#include "services/encoding.h"
#include "services/file_types.h"
#include "services/names.h"
#include "services/number_text.h"
#include "services/text_tables.h"

namespace vh {

namespace {

// The date columns of the Catalogs window: "05 Mar 2003, 02:07:09 PM".
constexpr uint32_t kDateFlags = date_flags::kShortDate | date_flags::kTime | date_flags::kSeconds | date_flags::kToLocal;

// Lowers byte by byte, so the output is the same length as the input.
std::string lower_text(std::string_view text) {
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(lower_byte(text[i]));
  return out;
}

// Whether `needle` (already lowered) occurs in `hay` lowered byte by byte.
bool contains_lowered(std::string_view hay, std::string_view needle) {
  // Example: hay "Report.TXT" and needle "txt" give last = 7, and the match is found at i = 7.
  if (needle.size() > hay.size()) return false;
  const size_t last = hay.size() - needle.size();
  const uint8_t first = static_cast<uint8_t>(needle[0]);
  for (size_t i = 0; i <= last; ++i) {
    if (lower_byte(hay[i]) != first) continue;
    size_t k = 1;
    while (k < needle.size() && lower_byte(hay[i + k]) == static_cast<uint8_t>(needle[k])) ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

int three_way(uint64_t a, uint64_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// Equal names fall back to the item number, so the order is total and repeatable across rebuilds.
int by_name(const BrowserEntry& a, const BrowserEntry& b) {
  if (int c = folded_compare(a.name, b.name)) return c;
  return three_way(a.item, b.item);
}

}  // namespace

bool BrowserEntry::is_folder() const { return opens_like_folder(kind); }

// The texts are made once; texts_made keeps later calls from redoing them, and also from
// refreshing them if size or modified change.
void BrowserEntry::make_texts() {
  if (texts_made) return;
  icon = icon_for_type(type);
  size_text = compact_size_text(size);
  date_text = vh::date_text(modified, kDateFlags);
  texts_made = true;
}

// For a raw-encoded filter, only the folded UTF-8 form is kept, cut to kMaxFilter characters.
// Otherwise the first kMaxFilter bytes are kept lowered, plus a folded UTF-8 copy for matching
// raw-encoded names.
NameFilter::NameFilter(std::string_view typed, uint16_t encoding) {
  if (encoding == kEncodingRaw) {
    folded_utf8_ = fold_utf8(typed.substr(0, characters_prefix(typed, encoding, BrowserEntries::kMaxFilter)));
    utf8_only_ = true;
    return;
  }
  lower_ = lower_text(typed.substr(0, BrowserEntries::kMaxFilter));
  if (!lower_.empty()) folded_utf8_ = fold_utf8(cp1252_to_utf8(typed.substr(0, BrowserEntries::kMaxFilter)));
}

// A raw-encoded filter converts each name to UTF-8 and folds it. A byte filter folds raw-encoded
// names, but compares other names byte by byte against the lowered text.
bool NameFilter::matches(std::string_view name, uint16_t encoding) const {
  if (empty()) return true;
  if (utf8_only_) {
    std::string text = encoding == kEncodingRaw ? std::string(name) : cp1252_to_utf8(name);
    return fold_utf8(text).find(folded_utf8_) != std::string::npos;
  }
  if (encoding == kEncodingRaw) return fold_utf8(name).find(folded_utf8_) != std::string::npos;
  return contains_lowered(name, lower_);
}

// Size and date sort descending, largest and newest first, and type sorts ascending by folded
// text. Ties, and every other column, fall back to name and then item.
int compare_entries(int column, const BrowserEntry& a, const BrowserEntry& b) {
  switch (column) {
    case kBrowserSize:
      if (a.size != b.size) return a.size > b.size ? -1 : 1;
      break;
    case kBrowserModified:
      if (a.modified != b.modified) return a.modified > b.modified ? -1 : 1;
      break;
    case kBrowserType:
      if (int c = folded_compare(a.type, b.type)) return c;
      break;
    default:
      break;
  }
  return by_name(a, b);
}

// Clearing first means a false result leaves both lists empty. The result is false when folder is
// missing or does not open like a folder.
bool BrowserEntries::load(const Catalog* catalog, uint32_t folder) {
  clear();
  ItemDescription d;
  if (!catalog_item(catalog, folder, &d) || !opens_like_folder(d.kind)) return false;
  Str255 name;
  Str63 type;
  // d's name and type point at these two buffers, which each catalog_next_child call fills again.
  d.name = &name;
  d.type_text = &type;
  uint32_t cursor = 0;
  while (catalog_next_child(catalog, folder, cursor, &d)) {
    BrowserEntry& e = all_.emplace_back();
    e.size = d.size;
    e.modified = d.modified;
    // cursor after the call identifies the child; row_of looks entries up by it.
    e.item = cursor;
    e.kind = d.kind;
    e.name_encoding = d.name_encoding;
    e.name = name.view();
    e.type = type.view();
    e.type_encoding = d.second_encoding;
  }
  return true;
}

void BrowserEntries::clear() {
  all_.clear();
  visible_.clear();
}

// visible_ holds indices into all_, so filtering and sorting move only numbers and never entries.
// Sorting happens after filtering.
void BrowserEntries::rebuild(std::string_view filter, uint16_t filter_encoding, int sort_column) {
  visible_.clear();
  NameFilter f(filter, filter_encoding);
  visible_.reserve(all_.size());
  for (size_t i = 0; i < all_.size(); ++i)
    if (f.matches(all_[i].name, all_[i].name_encoding)) visible_.push_back(static_cast<uint32_t>(i));
  const std::vector<BrowserEntry>& all = all_;
  sort_items(std::span<uint32_t>(visible_),
             [&all, sort_column](uint32_t a, uint32_t b) { return compare_entries(sort_column, all[a], all[b]); });
}

// Gives null for a row past the last visible row.
BrowserEntry* BrowserEntries::visible(size_t row) { return row < visible_.size() ? &all_[visible_[row]] : nullptr; }

const BrowserEntry* BrowserEntries::visible(size_t row) const {
  return row < visible_.size() ? &all_[visible_[row]] : nullptr;
}

// A linear search; -1 when the item was filtered out or is not in the folder.
int32_t BrowserEntries::row_of(uint32_t item) const {
  for (size_t r = 0; r < visible_.size(); ++r)
    if (all_[visible_[r]].item == item) return static_cast<int32_t>(r);
  return -1;
}

}  // namespace vh
