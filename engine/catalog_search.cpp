// The catalog search: one pass over the item index, rejecting most items by
// their name signature before their records are read.
#include "engine/catalog_search.h"

#include <algorithm>

#include "engine/catalog_record.h"
#include "engine/name_signature.h"
#include "services/error.h"
#include "services/file_types.h"
#include "services/text_tables.h"

namespace vh {

std::vector<std::string_view> word_list(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

bool contains_ignoring_case(std::string_view whole, std::string_view part) {
  if (part.empty() || part.size() > whole.size()) return false;
  return find_text(part, whole, true) != std::string_view::npos;
}

namespace {

struct Range {
  bool on = false;
  uint64_t low = 0, high = 0;
  Range(uint64_t from, uint64_t to) {
    on = from != 0 || to != 0;
    low = std::min(from, to);
    high = std::max(from, to);
  }
  bool holds(uint64_t v) const { return v >= low && v <= high; }
};

}  // namespace

std::vector<uint32_t> catalog_search(const Catalog* catalog, uint32_t start,
                                     const SearchCriteria* criteria) {
  const Catalog& c = checked_catalog(catalog);
  if (!criteria) ThrowError(err::kInvalidValue);
  std::vector<uint32_t> results;
  if (!c.image || c.used < catalog_layout::kHeaderSize) return results;

  std::string_view name_text = criteria->name_text.view();
  uint32_t query = name_signature(name_text);
  std::vector<std::string_view> words;
  if (criteria->options & kSearchExactPhrase) {
    if (!name_text.empty()) words.push_back(name_text);
  } else {
    words = word_list(name_text);
    query &= ~kSignatureSpaceBit;
  }
  uint32_t maximum = criteria->maximum_results ? criteria->maximum_results : kDefaultMaximumResults;
  Range size(criteria->size_from, criteria->size_to);
  Range modified(static_cast<uint64_t>(criteria->modified_from), static_cast<uint64_t>(criteria->modified_to));
  Range created(static_cast<uint64_t>(criteria->created_from), static_cast<uint64_t>(criteria->created_to));
  std::string_view type_text = criteria->type_text.view();
  bool full_check = size.on || modified.on || created.on || !type_text.empty();

  IndexView index = index_of(c);
  uint32_t header_count = read_be32(c.image.get() + catalog_layout::kCountOffset);
  if (start >= header_count) ThrowError(err::kNoSuchItem);
  RecordView first;
  if (!record_of_item(c, index, start, first)) ThrowError(err::kCorrupt);
  uint64_t last = std::min<uint64_t>(uint64_t{start} + first.descendants(), uint64_t{index.count} - 1);

  const uint8_t* image = c.image.get();
  for (uint64_t i = uint64_t{start} + 1; i <= last; ++i) {
    uint32_t signature = read_be32(index.signatures + 4 * i);
    if ((signature & query) != query) continue;
    RecordView r;
    if (!record_at(image, c.used, read_be32(index.offsets + 4 * i), r)) continue;
    if (full_check) {
      if (size.on && !size.holds(r.size())) continue;
      if (modified.on && !modified.holds(static_cast<uint64_t>(r.modified()))) continue;
      if (created.on && !created.holds(static_cast<uint64_t>(r.created()))) continue;
      if (!type_text.empty()) {
        std::string_view item_type = r.type_length() ? r.stored_type() : type_for_code(r.type_code());
        if (!contains_ignoring_case(item_type, type_text)) continue;
      }
    }
    std::string_view name = r.name();
    bool all = true;
    for (std::string_view word : words) {
      if (!contains_ignoring_case(name, word)) {
        all = false;
        break;
      }
    }
    if (!all) continue;
    results.push_back(static_cast<uint32_t>(i));
    if (results.size() >= maximum) break;
  }
  return results;
}

}  // namespace vh
