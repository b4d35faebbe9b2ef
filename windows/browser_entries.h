// The entries of the folder a browser window shows: one per direct entry of
// the folder, read from the catalog in its stored order, and the visible
// entries (those passing the filter text) in the order of the sort column.
//
// Only what sorting and filtering need is read when a folder is shown; the
// texts a row draws (the size, the date, the icon) are made the first time
// the row is drawn, so a folder of 100,000 entries shows at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/catalog.h"

namespace vh {

// The file list's columns.
enum BrowserColumn : int {
  kBrowserIcon = 0,
  kBrowserName = 1,
  kBrowserSize = 2,
  kBrowserType = 3,
  kBrowserModified = 4,
};

struct BrowserEntry {
  uint64_t size = 0;
  TimeValue modified = 0;
  uint32_t item = 0;
  uint32_t kind = 0;
  uint16_t name_encoding = 0;
  std::string name;
  std::string type;
  uint16_t type_encoding = 0;

  // Made when the row is first drawn.
  bool texts_made = false;
  uint16_t icon = 0;
  std::string size_text;  // compact size: 12.3K
  std::string date_text;  // long date and time in local time, "-" for none

  bool is_folder() const;  // a folder, or an alias of a folder
  void make_texts();
};

// The filter as typed (Windows-1252, or UTF-8 with encoding 1), prepared
// once for many names: letter case is ignored and accents are kept; names
// of encoding 1, and every name for a filter of encoding 1, are matched by
// their UTF-8 text with Unicode case folding.
class NameFilter {
 public:
  explicit NameFilter(std::string_view typed, uint16_t encoding = 0);
  bool empty() const { return lower_.empty() && folded_utf8_.empty(); }
  bool matches(std::string_view name, uint16_t encoding) const;

 private:
  std::string lower_;        // through the lower-case table
  std::string folded_utf8_;  // for names of encoding 1
  bool utf8_only_ = false;   // the filter has characters Windows-1252 lacks
};

class BrowserEntries {
 public:
  // The filter box holds at most this many characters.
  static constexpr size_t kMaxFilter = 256;

  // Reads the direct entries of a folder; false (and no entries) when the
  // item is not a folder of the catalog.
  bool load(const Catalog* catalog, uint32_t folder);
  void clear();

  // Rebuilds the visible entries from the filter text and the sort column.
  void rebuild(std::string_view filter, uint16_t filter_encoding, int sort_column);

  size_t count() const { return all_.size(); }
  size_t visible_count() const { return visible_.size(); }
  // The visible entry at a row, or null for a stale row.
  BrowserEntry* visible(size_t row);
  const BrowserEntry* visible(size_t row) const;
  // The row showing an item, or -1.
  int32_t row_of(uint32_t item) const;
  const std::vector<BrowserEntry>& all() const { return all_; }

 private:
  std::vector<BrowserEntry> all_;
  std::vector<uint32_t> visible_;  // indexes into all_
};

// The sort order of a column: negative when `a` goes before `b`. Names in
// folded text order; sizes and dates larger and later first; types in
// folded text order. Equal keys fall back on the name, then the item
// number, so every order is total.
int compare_entries(int column, const BrowserEntry& a, const BrowserEntry& b);

}  // namespace vh
