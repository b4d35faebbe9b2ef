// The results pool, adding the items found, sorting, and the search over
// several catalogs.
#include "engine/search_results.h"

#include <algorithm>

#include "engine/catalog_record.h"
#include "services/file_types.h"
#include "services/names.h"
#include "services/text_tables.h"

namespace vh {

namespace {

// Block sizes of the pool: the first block is small and later ones are larger. A request too big
// for either gets its own block, rounded up to whole pages.
constexpr size_t kFirstBlock = 4096;
constexpr size_t kBlock = 16384;
constexpr size_t kPage = 4096;

size_t round_up(size_t n, size_t to) { return (n + to - 1) / to * to; }

// Later first, like larger first: the comparison of a descending column.
template <typename T>
int descending(T a, T b) {
  return a > b ? -1 : (a < b ? 1 : 0);
}

}  // namespace

// [SECTION] The pool

char* ResultPool::allocate(size_t bytes) {
  // Requests are rounded up to a multiple of 8, and an empty one takes 8 bytes, so each copy has
  // its own address. When a request does not fit, a new block starts and the rest of the old one
  // goes unused. For example, 20 bytes take 24, and 20000 bytes get a block of 20480 (20008
  // rounded up to 4096).
  bytes = round_up(bytes == 0 ? 1 : bytes, 8);
  if (bytes > left_) {
    size_t size = blocks_.empty() ? kFirstBlock : kBlock;
    if (bytes > size) size = round_up(bytes + 8, kPage);
    // Blocks are neither moved nor freed before clear, so every pointer handed out stays valid
    // until then.
    blocks_.push_back(std::make_unique<char[]>(size));
    next_ = blocks_.back().get();
    left_ = size;
    reserved_ += size;
  }
  char* p = next_;
  next_ += bytes;
  left_ -= bytes;
  return p;
}

std::string_view ResultPool::copy(std::string_view text) {
  char* p = allocate(text.size());
  std::copy(text.begin(), text.end(), p);
  return {p, text.size()};
}

void ResultPool::clear() {
  // Every view that copy returned dangles after this, so the pool must be cleared together with
  // whatever points into it.
  blocks_.clear();
  blocks_.shrink_to_fit();
  left_ = 0;
  next_ = nullptr;
  reserved_ = 0;
}

// [SECTION] Entries

uint64_t folded_name_key(std::string_view name, size_t from) {
  uint64_t key = 0;
  // Takes the folded bytes at from to from+7, the first in the highest byte and positions past the
  // end as 0, so comparing two keys compares those eight bytes in order.
  for (size_t i = from; i < from + 8; ++i) key = key << 8 | (i < name.size() ? fold_byte(name[i]) : 0);
  return key;
}

SearchResults::SearchResults() = default;

void SearchResults::clear() {
  entries_.clear();
  entries_.shrink_to_fit();
  catalogs_.clear();
  types_.clear();
  type_index_.clear();
  // The cached type numbers of the codes index types_, which was just emptied, so every code has
  // to be looked up again.
  code_known_.fill(false);
  pool_.clear();
}

void SearchResults::reserve_more(size_t more) {
  size_t need = entries_.size() + more;
  if (need > entries_.capacity()) entries_.reserve(std::max(need, entries_.capacity() * 2));
}

uint16_t SearchResults::add_catalog(uint16_t number, std::string_view name, uint16_t encoding) {
  catalogs_.push_back({number, encoding, std::string(name)});
  return static_cast<uint16_t>(catalogs_.size() - 1);
}

bool SearchResults::add(uint16_t slot, const Catalog* catalog, uint32_t item) {
  const Catalog& c = checked_catalog(catalog);
  IndexView index = index_of(c);
  RecordView r;
  if (!record_of_item(c, index, item, r)) return false;
  ResultEntry e;
  e.size = r.size();
  e.modified = r.modified();
  e.item = item;
  e.catalog = catalogs_[slot].number;
  e.slot = slot;
  e.folder = (r.kind() & item_kind::kFolder) != 0;
  std::string_view name = r.name();
  e.name = pool_.copy(name).data();
  e.name_length = static_cast<uint8_t>(name.size());
  e.name_encoding = r.encoding();
  e.name_key = folded_name_key(name);
  e.name_key2 = name.size() > 8 ? folded_name_key(name, 8) : 0;
  // A type of length 0 is a built-in code: its name and icon are worked out once per code and
  // cached until clear.
  if (r.type_length() == 0) {
    uint8_t code = r.type_code();
    if (!code_known_[code]) {
      char buffer[64];
      size_t n = type_for_code(code, buffer, sizeof buffer, &code_icon_[code]);
      code_type_[code] = intern_type(std::string_view(buffer, n));
      code_known_[code] = true;
    }
    e.type = code_type_[code];
    e.icon = code_icon_[code];
  } else {
    std::string_view type = r.stored_type();
    e.type_encoding = static_cast<uint8_t>(r.type_encoding());
    e.icon = icon_for_type(type);
    e.type = intern_type(type);
  }
  entries_.push_back(e);
  return true;
}

uint32_t SearchResults::intern_type(std::string_view type) {
  auto it = type_index_.find(type);
  if (it == type_index_.end()) {
    types_.push_back(pool_.copy(type));
    // The map's key is the pool copy, not the caller's text, so the key does not depend on the
    // caller's buffer.
    it = type_index_.emplace(types_.back(), static_cast<uint32_t>(types_.size() - 1)).first;
  }
  return it->second;
}

// [SECTION] Sorting

void SearchResults::sort_by(int column) {
  sort_column_ = column;
  // Catalogs and types are ranked once, so the comparisons of the sort
  // compare numbers.
  auto ranks = [](size_t count, auto less) {
    std::vector<uint32_t> order(count), rank(count);
    for (uint32_t i = 0; i < count; ++i) order[i] = i;
    // Gives each catalog or type its position in folded order. For example, names b, a, c give
    // order 1, 0, 2 and rank 1, 0, 2; equal names keep the order they were added in.
    std::stable_sort(order.begin(), order.end(), less);
    for (uint32_t i = 0; i < count; ++i) rank[order[i]] = i;
    return rank;
  };
  std::vector<uint32_t> catalog_rank;
  std::vector<uint32_t> type_rank;
  if (column == results_column::kCatalog)
    catalog_rank = ranks(catalogs_.size(), [&](uint32_t a, uint32_t b) {
      return folded_compare(catalogs_[a].name, catalogs_[b].name) < 0;
    });
  if (column == results_column::kType)
    type_rank = ranks(types_.size(), [&](uint32_t a, uint32_t b) { return folded_compare(types_[a], types_[b]) < 0; });

  // The folded 8-byte keys are compared first, so most comparisons read no name text. Slot and
  // then item break the remaining ties, so the order depends only on the entries.
  auto by_name = [](const ResultEntry& a, const ResultEntry& b) {
    if (a.name_key != b.name_key) return a.name_key < b.name_key ? -1 : 1;
    if (a.name_key2 != b.name_key2) return a.name_key2 < b.name_key2 ? -1 : 1;
    if (int c = folded_compare(a.name_view(), b.name_view())) return c;
    if (a.slot != b.slot) return a.slot < b.slot ? -1 : 1;
    return a.item < b.item ? -1 : (a.item > b.item ? 1 : 0);
  };
  auto sort = [&](auto first) {
    std::sort(entries_.begin(), entries_.end(), [&](const ResultEntry& a, const ResultEntry& b) {
      int c = first(a, b);
      // A tie in the chosen column falls back to the name order.
      return (c ? c : by_name(a, b)) < 0;
    });
  };
  switch (column) {
    case results_column::kSize:
      sort([](const ResultEntry& a, const ResultEntry& b) { return descending(a.size, b.size); });
      break;
    case results_column::kCatalog:
      sort([&](const ResultEntry& a, const ResultEntry& b) {
        return -descending(catalog_rank[a.slot], catalog_rank[b.slot]);
      });
      break;
    case results_column::kType:
      sort([&](const ResultEntry& a, const ResultEntry& b) { return -descending(type_rank[a.type], type_rank[b.type]); });
      break;
    case results_column::kDate:
      sort([](const ResultEntry& a, const ResultEntry& b) { return descending(a.modified, b.modified); });
      break;
    default:
      // Any other column, unknown ones included, sorts by name and is recorded as kName, except
      // kIcon, which keeps its own number.
      sort_column_ = column == results_column::kIcon ? column : results_column::kName;
      std::sort(entries_.begin(), entries_.end(),
                [&](const ResultEntry& a, const ResultEntry& b) { return by_name(a, b) < 0; });
      break;
  }
}

// [SECTION] Searching several catalogs

FindOutcome find_in_catalogs(std::span<CatalogRow* const> catalogs, SearchCriteria criteria,
                             SearchResults& results, uint32_t maximum,
                             const std::function<void(uint32_t found)>& progress) {
  FindOutcome outcome;
  for (CatalogRow* row : catalogs) {
    // Checked before each catalog, so once maximum results are found the remaining catalogs are
    // not searched; with a maximum of 0, none is.
    if (outcome.found >= maximum) {
      outcome.capped = true;
      break;
    }
    const Catalog* catalog = row->catalog.get();
    if (!catalog || catalog_header_count(catalog) == 0) continue;
    // criteria is a copy, so each catalog is asked only for what is left of maximum.
    criteria.maximum_results = maximum - outcome.found;
    std::vector<uint32_t> items;
    try {
      items = catalog_search(catalog, 0, &criteria);
    } catch (...) {
      SError e = current_exception_as_error();
      if (e.subject.empty()) e.subject = name_to_file_system(row->name, row->name_encoding);
      // Only the first error is kept, named after its catalog when it names nothing; the remaining
      // catalogs are still searched.
      if (!outcome.error) outcome.error = e;
      continue;
    }
    if (items.empty()) continue;
    uint16_t slot = results.add_catalog(row->number, row->name, row->name_encoding);
    results.reserve_more(items.size());
    for (uint32_t item : items)
      if (results.add(slot, catalog, item)) ++outcome.found;
    if (progress) progress(outcome.found);
  }
  // Covers the last catalog reaching maximum, after which the loop ends without the check above.
  if (outcome.found >= maximum) outcome.capped = true;
  return outcome;
}

}  // namespace vh
