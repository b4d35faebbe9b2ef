// The results of a search over one catalog or many: one entry per item
// found, in a pool that belongs to the results and is freed as a whole when
// they are cleared. Entries refer to their catalog by catalog number, never
// by pointer: a catalog deleted or replaced while its results are listed
// leaves results whose catalog is simply gone.
//
// The texts an entry shows (name, type) are copied into the pool; the
// catalog names are kept once per catalog searched. Sorting is by any
// column of the results list, with a total order (ties by name, then by
// the catalog's place in the search and the item number), so the same
// results always come out in the same order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/catalog_rows.h"
#include "engine/catalog_search.h"
#include "services/error.h"

namespace vh {

// Columns of the results list.
namespace results_column {
inline constexpr int kIcon = 0;
inline constexpr int kName = 1;
inline constexpr int kSize = 2;
inline constexpr int kCatalog = 3;
inline constexpr int kType = 4;
inline constexpr int kDate = 5;
}  // namespace results_column

// At most this many results are kept, however many items match.
inline constexpr uint32_t kMaximumResults = 500'000;

// Bytes handed out in blocks: the first of 4096 bytes, the others of 16384
// or, for a larger request, the request rounded up to 4096. Nothing is
// freed before the whole pool.
class ResultPool {
 public:
  // `bytes` rounded up to 8; the memory stays put until clear().
  char* allocate(size_t bytes);
  std::string_view copy(std::string_view text);
  void clear();
  size_t blocks() const { return blocks_.size(); }
  size_t reserved() const { return reserved_; }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t left_ = 0;
  char* next_ = nullptr;
  size_t reserved_ = 0;
};

struct ResultEntry {
  uint64_t size = 0;
  TimeValue modified = 0;
  uint64_t name_key = 0;   // the first 8 folded bytes of the name, for sorting
  uint64_t name_key2 = 0;  // and the next 8
  const char* name = nullptr;  // in the pool
  uint32_t item = 0;           // item number in its catalog
  uint32_t type = 0;           // index of the type text
  uint16_t catalog = 0;        // catalog number
  uint16_t slot = 0;           // index of the catalog among those searched
  uint16_t icon = 0;           // for the type string
  uint8_t name_length = 0;
  uint8_t name_encoding = 0;
  uint8_t type_encoding = 0;  // of the type text: 1 UTF-8
  bool folder = false;  // the item's kind says folder (an alias to a folder is not one)

  std::string_view name_view() const { return {name, name_length}; }
};

// A catalog the results came from, as it was named when searched.
struct ResultCatalog {
  uint16_t number = 0;
  uint16_t name_encoding = 0;
  std::string name;
};

class SearchResults {
 public:
  SearchResults();
  // Frees the pool and every entry.
  void clear();
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const ResultEntry& operator[](size_t i) const { return entries_[i]; }
  std::span<const ResultEntry> entries() const { return entries_; }

  // Room for `more` entries (grown in large steps).
  void reserve_more(size_t more);
  // Adds the catalog whose results follow; its slot.
  uint16_t add_catalog(uint16_t number, std::string_view name, uint16_t encoding);
  // Adds an item of the catalog in `slot`; false when the item does not
  // exist in it.
  bool add(uint16_t slot, const Catalog* catalog, uint32_t item);
  const ResultCatalog& catalog_of(const ResultEntry& e) const { return catalogs_[e.slot]; }
  std::string_view type_of(const ResultEntry& e) const { return types_[e.type]; }

  // Sorts every entry by a column (the icon column sorts by name).
  void sort_by(int column);
  int sort_column() const { return sort_column_; }

  const ResultPool& pool() const { return pool_; }

 private:
  ResultPool pool_;
  std::vector<ResultEntry> entries_;
  std::vector<ResultCatalog> catalogs_;
  std::vector<std::string_view> types_;  // texts in the pool
  std::unordered_map<std::string_view, uint32_t> type_index_;
  // The type text and icon of each type code met so far (types not stored
  // in the record come from their code).
  std::array<uint32_t, 256> code_type_{};
  std::array<uint16_t, 256> code_icon_{};
  std::array<bool, 256> code_known_{};
  uint32_t intern_type(std::string_view type);
  int sort_column_ = results_column::kName;
};

// An 8-byte sort key of a name: its folded bytes from `from`, big-end
// first, zeros past its end.
uint64_t folded_name_key(std::string_view name, size_t from = 0);

// What a search over several catalogs did.
struct FindOutcome {
  uint32_t found = 0;
  bool capped = false;  // stopped at the maximum
  // The first catalog whose search failed (the others were searched).
  std::optional<SError> error;
};

// Searches the catalogs in order and adds what matches, until `maximum`
// results are found. `progress` is called after each catalog with the
// results so far. A catalog whose search fails is left out and its error
// kept; an empty catalog is skipped.
FindOutcome find_in_catalogs(std::span<CatalogRow* const> catalogs, SearchCriteria criteria,
                             SearchResults& results, uint32_t maximum = kMaximumResults,
                             const std::function<void(uint32_t found)>& progress = {});

}  // namespace vh
